#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class Behaviour;
class Component;
class Node;
class Object;

// Points in the frame where engine services run. Order of a frame: BeginFrame (input), finished
// scene loads, Starts, Updates, AfterUpdate (agent movement), LateUpdates, BeforeRender
// (surveillance cameras), Render, deferred destruction, EndFrame.
enum class FramePhase { BeginFrame, AfterUpdate, BeforeRender, Render, EndFrame };

class Runtime {
public:
    static Runtime& Get();

    // One frame of dt unscaled seconds. The headless loop and every test drive the game through it.
    static void Step(float dt);

    // Destroys every scene and node now and resets the clock; hooks stay registered.
    void Reset();

    // Services plug into the frame here; hooks of one phase run by order, then registration.
    int AddHook(FramePhase phase, std::function<void()> fn, int order = 0);
    void RemoveHook(int id);

    bool inFrame() const { return inFrame_; }

    // Internal protocol between nodes, components and the frame loop.
    void QueueDestroy(Object* obj);
    void RegisterBehaviour(Behaviour* b);
    void UnregisterBehaviour(Behaviour* b);
    // While building a template or scene, Awake waits until the whole tree exists.
    void BeginConstruction() { ++constructionDepth_; }
    void EndConstruction(Node* builtRoot);
    // Frees a tree that failed to build: none of its callbacks ever ran.
    void DiscardUnbuilt(Node* root);
    bool constructing() const { return constructionDepth_ > 0; }
    // Awake (once) and OnEnable for a component whose node just became live.
    void Wake(Component* c);
    void Sleep(Component* c);
    size_t behaviourCount() const { return behaviours_.size(); }

private:
    Runtime() = default;
    void Frame(float dt);
    void RunHooks(FramePhase phase);
    void FlushDestroyed();
    // Frees obj (with its subtree), recording every freed object.
    void TearDown(Object* obj, std::unordered_set<const Object*>& freed);
    // Pre-order, children in order.
    static std::vector<Node*> Subtree(Node* root);
    // Refreshes the phase lists from behaviours_ after a change, else drops what no longer needs them.
    void PrepareFrameLists();

    struct Hook {
        int id;
        int order;
        std::function<void()> fn;
    };
    std::map<FramePhase, std::vector<Hook>> hooks_;
    int nextHookId_ = 1;
    std::vector<Behaviour*> behaviours_;  // sorted by (execution order, creation index)
    // The frame walks these, in behaviours_ order: the ones still unstarted, the ones whose Update
    // or LateUpdate is not known empty. Rebuilt only when behaviours_ changed, so one made during a
    // frame waits for the next and a freed one is never reached.
    std::vector<Behaviour*> toStart_, toUpdate_, toLateUpdate_;
    bool behavioursChanged_ = false;
    std::uint64_t nextCreation_ = 1;
    std::vector<Object*> destroyQueue_;
    int constructionDepth_ = 0;
    bool inFrame_ = false;
};

}  // namespace engine
