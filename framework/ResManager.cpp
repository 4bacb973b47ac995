/*
 * Loads JSON, sprites and audio by path, builds nodes from JSON templates and starts scene loads.
 * The public loaders add a folder prefix where one applies and pick a dictionary, LoadRes looks
 * the path up there, and ResLoader does the reading on a miss. Templates take the same route
 * before being posed and built. AsyncOp holds the scene load in progress until its completion
 * callback resets it.
 */
#include "framework/ResManager.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

std::shared_ptr<engine::Json> ResLoader<engine::Json>::Load(const std::string& path) {
    auto j = std::make_shared<engine::Json>();
    std::string error;
    if (!engine::Resources::LoadJson(path, *j, error)) {
        if (engine::Resources::Exists(path))
            engine::Log::Error(error);  // a missing one is just none
        return nullptr;
    }
    return j;
}

std::shared_ptr<engine::ui::Sprite> ResLoader<engine::ui::Sprite>::Load(const std::string& path) {
    // A missing image gives null silently; one that exists but does not load is also logged.
    if (!engine::Resources::Exists(path, ".png")) return nullptr;
    std::string error;
    auto s = engine::ui::Sprite::LoadPng(engine::Resources::FileFor(path, ".png"), error);
    if (!s) engine::Log::Error(error);
    return s;
}

// The dictionary is created on first use, so callers do not depend on the initialisation order of
// statics in different source files.
ResManager::Dic<engine::AudioClip>& ResManager::adDic() {
    static Dic<engine::AudioClip> d;
    return d;
}
ResManager::Dic<engine::Json>& ResManager::goDic() {
    static Dic<engine::Json> d;
    return d;
}
ResManager::Dic<engine::ui::Sprite>& ResManager::sprDic() {
    static Dic<engine::ui::Sprite> d;
    return d;
}

namespace {
// Shared by both template loaders: a null parent comes from LoadTemplate, while LoadTemplateUI
// passes its root and the zero position.
engine::Node* Build(const std::string& path, bool cache, engine::Node* parent,
                    engine::Vector3 pos) {
    auto tmpl = ResManager::LoadRes<engine::Json>(path, &ResManager::goDic(), cache);
    if (!tmpl) return nullptr;
    // Placed before its set-up runs: a unit's agent is made where the unit stands.
    engine::Json placed = *tmpl;
    // Set on placed and not on tmpl, which goDic may hold for later builds. A position or rotation
    // authored in the template is replaced.
    placed.set("position", engine::FieldCodec<engine::Vector3>::Write(pos));
    placed.set("rotation",
               engine::FieldCodec<engine::Quaternion>::Write(engine::Quaternion::identity()));
    std::string error;
    engine::Node* n =
        engine::Template::Build(placed, engine::Resources::FileFor(path), parent, nullptr, error);
    if (!n) engine::Log::Error(error);
    return n;
}
}  // namespace

engine::Node* ResManager::LoadTemplate(const std::string& path, bool cache, engine::Vector3 pos) {
    return Build(path, cache, nullptr, pos);
}

engine::Node* ResManager::LoadTemplateUI(const std::string& path, engine::Node* root, bool cache) {
    return Build(path, cache, root, engine::Vector3::zero());
}

std::shared_ptr<engine::ui::Sprite> ResManager::LoadTexture2D(const std::string& path, bool) {
    // No dictionary is passed, so each call loads afresh and the flag has no effect.
    return LoadRes<engine::ui::Sprite>("Image/" + path);
}

std::shared_ptr<engine::ui::Sprite> ResManager::LoadSprite(const std::string& path, bool cache) {
    // The prefix is part of the dictionary key: the sprite "icon" is stored in sprDic as
    // "Image/icon".
    return LoadRes<engine::ui::Sprite>("Image/" + path, &sprDic(), cache);
}

std::shared_ptr<engine::AudioClip> ResManager::LoadAudio(const std::string& path, bool cache) {
    return LoadRes<engine::AudioClip>("Audio/" + path, &adDic(), cache);
}

void ResManager::AsyncLoadScene(const std::string& mapName, std::function<void()> loaded,
                                bool showLoadWnd) {
    // The caller's function runs while AsyncOp is still set; the operation is released only
    // afterwards.
    AsyncOp = engine::SceneManager::Get().LoadSceneAsync(mapName, engine::LoadSceneMode::Single,
                                                         [loaded = std::move(loaded)] {
                                                             if (loaded) loaded();
                                                             AsyncOp.reset();
                                                         });
    // Holds the loaded scene back, so whoever shows the loading window must set this to true
    // through AsyncOp to let the scene start.
    if (showLoadWnd) AsyncOp->allowSceneActivation = false;
}

void ResManager::UnLoadScene() {
    // Needs an active scene, because the name to unload is read from it.
    engine::SceneManager::Get().UnloadSceneAsync(engine::SceneManager::Get().ActiveScene()->name());
}
