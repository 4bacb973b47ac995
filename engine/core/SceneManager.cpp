/*
 * Keeps the loaded scenes, the active one and a persistent scene that scene loads leave alone.
 * Asynchronous requests are only queued; ProcessLoads, called early in each frame, carries out
 * unloads first and then runs due loads in full through Activate. Unloading does not free a scene
 * directly: DestroyScene moves it to unloading_, where it keeps owning its nodes until Runtime has
 * torn them down and calls DropEmptyUnloaded.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

namespace engine {

SceneManager& SceneManager::Get() {
    static SceneManager m;
    return m;
}

Scene* SceneManager::CreateScene(const std::string& name) {
    scenes_.push_back(std::make_unique<Scene>(name));
    if (!active_) active_ = scenes_.back().get();
    return scenes_.back().get();
}

// Does not return null: with no active scene it creates "Untitled", which CreateScene then makes
// active. The const_cast is needed because this lookup can add a scene.
Scene* SceneManager::ActiveScene() const {
    if (!active_) return const_cast<SceneManager*>(this)->CreateScene("Untitled");
    return active_;
}

void SceneManager::SetActiveScene(Scene* s) { active_ = s; }

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::Scenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) out.push_back(s.get());
    return out;
}

// Includes scenes being unloaded, so Runtime::Reset reaches each scene that may still own nodes.
std::vector<Scene*> SceneManager::AllScenesIncludingPersistent() const {
    std::vector<Scene*> out = Scenes();
    for (const auto& s : unloading_) out.push_back(s.get());
    if (persistent_) out.push_back(persistent_.get());
    return out;
}

Scene* SceneManager::Persistent() {
    if (!persistent_) persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    return persistent_.get();
}

void SceneManager::DontDestroyOnLoad(Node* node) {
    if (!node || !node->alive()) return;
    // The whole tree moves, not just the given node, because a scene owns roots only.
    Node* root = node->Root();
    if (root->scene_ == Persistent()) return;
    std::unique_ptr<Node> self = root->DetachFromOwner();
    root->AttachTo(nullptr, Persistent(), std::move(self));
}

void SceneManager::DestroyScene(Scene* s) {
    for (Node* root : s->RootNodes()) Object::Destroy(root);
    auto it =
        std::find_if(scenes_.begin(), scenes_.end(), [s](const auto& p) { return p.get() == s; });
    if (it != scenes_.end()) {
        // The scene must outlive its nodes, which stay in roots_ until their teardown.
        unloading_.push_back(std::move(*it));
        scenes_.erase(it);
    }
    // The oldest remaining scene takes over, or none if this was the last.
    if (active_ == s) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

void SceneManager::DropEmptyUnloaded() {
    unloading_.erase(std::remove_if(unloading_.begin(), unloading_.end(),
                                    [](const auto& s) { return s->roots_.empty(); }),
                     unloading_.end());
}

Scene* SceneManager::Activate(const std::string& name, LoadSceneMode mode) {
    Json j;
    std::string error;
    const std::string path = "Scenes/" + name;
    const std::string file = Resources::FileFor(path);
    // A missing or broken scene leaves the current one as it is.
    if (!Resources::LoadJson(path, j, error)) {
        if (!Resources::Exists(path)) Resources::ReportBroken(error);
        return nullptr;
    }
    const Json* nodes = j.find("nodes");
    if (!nodes || !nodes->isArray()) {
        Resources::ReportBroken(file + ": key \"nodes\": expected a list of nodes");
        return nullptr;
    }
    for (const auto& [k, v] : j.members())
        if (k != "nodes") {
            Resources::ReportBroken(file + ": key \"" + k + "\": unknown key for a scene");
            return nullptr;
        }
    // Reached only once the file has passed the checks above, so a rejected file costs no loaded
    // scene. Scenes() returns a separate list, which lets DestroyScene erase from scenes_ during
    // the loop.
    if (mode == LoadSceneMode::Single)
        for (Scene* s : Scenes()) DestroyScene(s);
    scenes_.push_back(std::make_unique<Scene>(name));
    Scene* scene = scenes_.back().get();
    // Set before the nodes are built, so code that asks for the active scene meanwhile gets the
    // new one. An additive load takes over only when nothing is active.
    if (mode == LoadSceneMode::Single || !active_) active_ = scene;
    for (const Json& nj : nodes->items()) {
        // A node that fails is reported and the rest are still built.
        if (!Template::Build(nj, file, nullptr, scene, error)) Resources::ReportBroken(error);
    }
    return scene;
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    return Activate(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                             LoadSceneMode mode,
                                                             std::function<void()> completed) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = name;
    op->mode_ = mode;
    op->completed_ = std::move(completed);
    op->requestFrame_ = Time::frameCount();
    pending_.push_back(op);
    return op;
}

void SceneManager::UnloadSceneAsync(const std::string& name) { pendingUnloads_.push_back(name); }

void SceneManager::ProcessLoads() {
    auto unloads = std::move(pendingUnloads_);
    pendingUnloads_.clear();
    for (const auto& name : unloads)
        if (Scene* s = GetSceneByName(name)) DestroyScene(s);

    // Iterates over a copy because activation or a completed_ callback may request further loads,
    // which changes pending_.
    auto pending = pending_;
    for (const auto& op : pending) {
        // A request made in a BeginFrame hook of frame 10 meets 10 <= 10 here and waits; in frame
        // 11 it goes on.
        if (Time::frameCount() <= op->requestFrame_) continue;  // never in the frame that asked
        op->ready_ = true;
        // A held operation stays in pending_ with ready_ set and is looked at again next frame.
        if (!op->allowSceneActivation) continue;
        pending_.erase(std::find(pending_.begin(), pending_.end(), op));
        Activate(op->scene_, op->mode_);
        op->done_ = true;
        if (op->completed_) op->completed_();
    }
}

// Drops scenes without queueing their nodes for destruction, so Runtime::Reset flushes those first
// to let OnDisable and OnDestroy run. Pending loads are forgotten without calling completed_.
void SceneManager::Reset() {
    scenes_.clear();
    unloading_.clear();
    persistent_.reset();
    active_ = nullptr;
    pending_.clear();
    pendingUnloads_.clear();
}

}  // namespace engine
