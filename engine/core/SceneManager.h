#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;
class Scene;

enum class LoadSceneMode { Single, Additive };

// A background scene load. It completes on a later frame, at the start of that frame.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : (ready_ ? 0.9f : 0.0f); }
    // While false a loaded scene waits; set it true to let the load finish.
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return scene_; }

private:
    friend class SceneManager;
    std::string scene_;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    std::function<void()> completed_;
    bool ready_ = false;
    bool done_ = false;
    long requestFrame_ = 0;
};

// Scenes are JSON node trees under data/Scenes/<name>.json.
class SceneManager {
public:
    static SceneManager& Get();

    // Loads at once: for the first scene and for tests.
    Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode,
                                                   std::function<void()> completed = nullptr);
    void UnloadSceneAsync(const std::string& name);
    // An empty scene made in code (tests, tools).
    Scene* CreateScene(const std::string& name);

    Scene* ActiveScene() const;
    void SetActiveScene(Scene* s);
    Scene* GetSceneByName(const std::string& name) const;
    std::vector<Scene*> Scenes() const;
    // The scene whose nodes survive every Single load.
    Scene* Persistent();
    void DontDestroyOnLoad(Node* node);
    bool IsLoading() const { return !pending_.empty(); }

    // Frame loop: completes loads requested on an earlier frame.
    void ProcessLoads();
    // After deferred destruction: scenes being unloaded go once their last node has gone.
    void DropEmptyUnloaded();
    std::vector<Scene*> AllScenesIncludingPersistent() const;
    void Reset();

private:
    Scene* Activate(const std::string& name, LoadSceneMode mode);
    void DestroyScene(Scene* s);
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<std::unique_ptr<Scene>> unloading_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<std::shared_ptr<AsyncOperation>> pending_;
    std::vector<std::string> pendingUnloads_;
};

}  // namespace engine
