/*
 * Drives the game one frame at a time and runs the life cycle callbacks of components. Behaviours
 * register into one sorted list, from which PrepareFrameLists derives the lists that Frame walks
 * for Start, Update and LateUpdate. Destruction has two stages: QueueDestroy marks objects dead at
 * once, and FlushDestroyed frees them after rendering, so pointers held by the frame's lists stay
 * valid while callbacks run. During construction, activation is held back until the outermost
 * EndConstruction.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

Runtime& Runtime::Get() {
    static Runtime r;
    return r;
}

void Runtime::Step(float dt) { Get().Frame(dt); }

// upper_bound places a hook after those of equal order: adding orders 0, 5, 0 runs the first, the
// third, then the second.
int Runtime::AddHook(FramePhase phase, std::function<void()> fn, int order) {
    int id = nextHookId_++;
    auto& list = hooks_[phase];
    Hook h{id, order, std::move(fn)};
    auto at = std::upper_bound(list.begin(), list.end(), order,
                               [](int o, const Hook& x) { return o < x.order; });
    list.insert(at, std::move(h));
    return id;
}

void Runtime::RemoveHook(int id) {
    // The id does not tell its phase, so every list is searched; an unknown id changes nothing.
    for (auto& [phase, list] : hooks_)
        list.erase(
            std::remove_if(list.begin(), list.end(), [id](const Hook& h) { return h.id == id; }),
            list.end());
}

void Runtime::RunHooks(FramePhase phase) {
    auto it = hooks_.find(phase);
    if (it == hooks_.end()) return;
    // Working on the copy, a hook added now waits for the phase's next run, and one removed now
    // still runs this time.
    auto list = it->second;  // a hook may add or remove hooks
    for (auto& h : list) h.fn();
}

// Sorted by execution order, then by registration. Orders 0, -10, 0 get indices 1, 2, 3 and end up
// as (-10, 2), (0, 1), (0, 3). The order is read at insertion, so changing it later does not move
// the entry and would upset the binary search.
void Runtime::RegisterBehaviour(Behaviour* b) {
    b->creationIndex_ = nextCreation_++;
    auto key = [](const Behaviour* x) {
        return std::make_pair(x->executionOrder_, x->creationIndex_);
    };
    auto at =
        std::upper_bound(behaviours_.begin(), behaviours_.end(), b,
                         [&](const Behaviour* a, const Behaviour* c) { return key(a) < key(c); });
    behaviours_.insert(at, b);
    behavioursChanged_ = true;
}

void Runtime::UnregisterBehaviour(Behaviour* b) {
    auto it = std::find(behaviours_.begin(), behaviours_.end(), b);
    if (it != behaviours_.end()) behaviours_.erase(it);
    // Forces a rebuild of the phase lists, which may still hold this pointer, before they are
    // walked again.
    behavioursChanged_ = true;
}

// Both flags are set before their callbacks, so a nested Wake cannot run one twice. The state is
// tested again after Awake because Awake may destroy or disable the component or deactivate its
// node.
void Runtime::Wake(Component* c) {
    if (!c->alive()) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    if (c->alive() && c->enabled_ && !c->live_ && c->node_->activeInHierarchy()) {
        c->live_ = true;
        c->OnEnable();
    }
}

void Runtime::Sleep(Component* c) {
    if (!c->live_) return;
    c->live_ = false;
    c->OnDisable();
}

// Builds can nest: ending an inner one takes the depth from 2 to 1 and wakes nothing; the outer
// one reaches 0 and activates its tree. A null builtRoot only lowers the depth.
void Runtime::EndConstruction(Node* builtRoot) {
    if (constructionDepth_ > 0) --constructionDepth_;
    if (constructionDepth_ == 0 && builtRoot && builtRoot->alive() &&
        builtRoot->activeInHierarchy())
        builtRoot->PropagateActivation(true);
}

std::vector<Node*> Runtime::Subtree(Node* root) {
    std::vector<Node*> order;
    std::vector<Node*> stack{root};
    while (!stack.empty()) {
        Node* cur = stack.back();
        stack.pop_back();
        order.push_back(cur);
        // Children are pushed in reverse so the first is popped first: A with children B and C,
        // where B has child D, gives A, B, D, C.
        for (auto it = cur->children_.rbegin(); it != cur->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    return order;
}

void Runtime::DiscardUnbuilt(Node* root) {
    for (Node* cur : Subtree(root)) {
        cur->MarkDead();
        for (auto& c : cur->components_) {
            c->MarkDead();
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) UnregisterBehaviour(b);
        }
    }
    // The tree is freed when owned goes out of scope, after its behaviours have left behaviours_.
    std::unique_ptr<Node> owned = root->DetachFromOwner();
}

void Runtime::QueueDestroy(Object* obj) {
    obj->MarkDead();
    if (auto* n = dynamic_cast<Node*>(obj)) {
        // Everything below reads as destroyed at once.
        for (Node* cur : Subtree(n)) {
            cur->MarkDead();
            for (auto& c : cur->components_) c->MarkDead();
        }
    }
    destroyQueue_.push_back(obj);
}

// For a node, the whole subtree gets OnDisable before any part gets OnDestroy, so no OnDestroy
// meets a component still live from before. Components that never awoke get no OnDestroy. Loops go
// by index because a callback may add components and reallocate the vector.
void Runtime::TearDown(Object* obj, std::unordered_set<const Object*>& freed) {
    if (auto* n = dynamic_cast<Node*>(obj)) {
        const std::vector<Node*> order = Subtree(n);
        for (Node* cur : order)
            for (size_t i = 0; i < cur->components_.size(); ++i) Sleep(cur->components_[i].get());
        for (Node* cur : order) {
            freed.insert(cur);
            for (size_t i = 0; i < cur->components_.size(); ++i) {
                Component* c = cur->components_[i].get();
                freed.insert(c);
                if (c->awoken_) c->OnDestroy();
                if (auto* b = dynamic_cast<Behaviour*>(c)) UnregisterBehaviour(b);
            }
        }
        std::unique_ptr<Node> owned = n->DetachFromOwner();
        return;
    }
    auto* c = static_cast<Component*>(obj);
    freed.insert(c);
    Sleep(c);
    if (c->awoken_) c->OnDestroy();
    if (auto* b = dynamic_cast<Behaviour*>(c)) UnregisterBehaviour(b);
    auto& list = c->node_->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
            list.erase(it);
            break;
        }
}

void Runtime::FlushDestroyed() {
    // OnDestroy may destroy more; a node's teardown frees whatever was queued below it.
    while (!destroyQueue_.empty()) {
        std::vector<Object*> batch;
        // Swapping lets callbacks queue more objects without disturbing the loop over batch; the
        // outer loop picks those up next. The freed set skips duplicates and children already gone
        // with their parent.
        batch.swap(destroyQueue_);
        std::unordered_set<const Object*> freed;
        for (Object* obj : batch)
            if (!freed.count(obj)) TearDown(obj, freed);
        // Entries queued during this batch may point into what was just freed.
        destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                           [&](Object* o) { return freed.count(o) > 0; }),
                            destroyQueue_.end());
    }
    SceneManager::Get().DropEmptyUnloaded();
}

void Runtime::PrepareFrameLists() {
    if (behavioursChanged_) {
        behavioursChanged_ = false;
        toStart_.clear();
        toUpdate_.clear();
        toLateUpdate_.clear();
        for (Behaviour* b : behaviours_) {
            if (!b->started_) toStart_.push_back(b);
            if (!b->noUpdate_) toUpdate_.push_back(b);
            if (!b->noLateUpdate_) toLateUpdate_.push_back(b);
        }
        return;
    }
    // Starting and finding a phase empty are for good, so those entries can go.
    std::erase_if(toStart_, [](const Behaviour* b) { return b->started_; });
    std::erase_if(toUpdate_, [](const Behaviour* b) { return b->noUpdate_; });
    std::erase_if(toLateUpdate_, [](const Behaviour* b) { return b->noLateUpdate_; });
}

void Runtime::Frame(float dt) {
    inFrame_ = true;
    Time::Advance(dt);
    RunHooks(FramePhase::BeginFrame);
    SceneManager::Get().ProcessLoads();

    // Comes after the loads, so behaviours from a scene activated this frame can start and update
    // in it. Each callback's conditions are checked again just before the call, since an earlier
    // one may have destroyed or disabled the target.
    PrepareFrameLists();
    for (Behaviour* b : toStart_)
        if (b->alive() && !b->started_ && b->awoken_ && b->isActiveAndEnabled()) {
            b->started_ = true;
            b->Start();
        }
    for (Behaviour* b : toUpdate_)
        if (!b->noUpdate_ && b->alive() && b->started_ && b->isActiveAndEnabled()) b->Update();
    RunHooks(FramePhase::AfterUpdate);
    for (Behaviour* b : toLateUpdate_)
        if (!b->noLateUpdate_ && b->alive() && b->started_ && b->isActiveAndEnabled())
            b->LateUpdate();
    RunHooks(FramePhase::BeforeRender);
    RunHooks(FramePhase::Render);
    FlushDestroyed();
    RunHooks(FramePhase::EndFrame);
    inFrame_ = false;
}

void Runtime::Reset() {
    auto& sm = SceneManager::Get();
    for (Scene* s : sm.AllScenesIncludingPersistent())
        for (Node* root : s->RootNodes()) QueueDestroy(root);
    FlushDestroyed();
    sm.Reset();
    behaviours_.clear();
    // The phase lists still point at freed behaviours, so the next frame must rebuild them.
    behavioursChanged_ = true;
    destroyQueue_.clear();
    constructionDepth_ = 0;
    Time::Reset();
}

}  // namespace engine
