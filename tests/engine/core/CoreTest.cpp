/*
 * Checks the frame loop, node hierarchy, handles, time scale, random numbers and log. Most
 * lifecycle tests attach a Probe, which writes each call it receives to one shared list, then step
 * the runtime by hand and compare the list with the exact order expected. The list is cleared
 * between phases, so each comparison covers one step only. Runtime and time are global, which is
 * why the fixture resets the runtime around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Shared by all the behaviours below, so calls from different components appear in the order they
// really happened.
std::vector<std::string> g_calls;

class Probe : public Behaviour {
public:
    // The order is set in the constructor, so it is already in place when Awake runs.
    explicit Probe(std::string tag = "p", int order = 0) : tag_(std::move(tag)) {
        SetExecutionOrder(order);
    }
    void Awake() override { g_calls.push_back(tag_ + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag_ + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag_ + ".Start"); }
    // The entry is written before the hook runs, so whatever the hook causes is listed after this
    // Update.
    void Update() override {
        g_calls.push_back(tag_ + ".Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { g_calls.push_back(tag_ + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag_ + ".OnDestroy"); }
    // Optional hook that lets a test change the world from inside a frame; left empty, it is
    // skipped.
    std::function<void()> onUpdate;
    std::string tag_;
};

class CoreTest : public ::testing::Test {
protected:
    // The list is cleared after the reset, so calls logged while old nodes are torn down cannot
    // leak into the test.
    void SetUp() override {
        Runtime::Get().Reset();
        g_calls.clear();
    }
    void TearDown() override { Runtime::Get().Reset(); }
};

TEST_F(CoreTest, LifecycleRunsInOrderAcrossFrames) {
    Node* n = Node::Create("A");
    // Awake and OnEnable run inside AddComponent itself, while Start waits for the first frame.
    n->AddComponent<Probe>("a");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_calls.clear();
    Runtime::Step(0.1f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    g_calls.clear();
    Object::Destroy(n);
    EXPECT_FALSE(n->alive());
    Runtime::Step(0.1f);  // a destroyed node gets no more updates; teardown at frame end
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

// Each uses one of the two per-frame calls.
class EarlyOnly : public Behaviour {
public:
    void Update() override { g_calls.push_back("early"); }
};
class LateOnly : public Behaviour {
public:
    void LateUpdate() override { g_calls.push_back("late"); }
};

// Three frames, because a behaviour dropped from the list for the call it doesn't use must still
// stay in the other one after the first frame.
TEST_F(CoreTest, ABehaviourUsingOneFrameCallKeepsGettingItFrameAfterFrame) {
    Node* n = Node::Create("A");
    n->AddComponent<EarlyOnly>();
    n->AddComponent<LateOnly>();
    for (int frame = 0; frame < 3; ++frame) {
        g_calls.clear();
        Runtime::Step(0.1f);
        EXPECT_EQ(g_calls, (std::vector<std::string>{"early", "late"})) << "frame " << frame;
    }
}

// Lower orders run first, whatever the order of creation. The two probes at -5 tie, so the one
// created first goes first.
TEST_F(CoreTest, ExecutionOrderThenCreationOrder) {
    Node* n = Node::Create("A");
    n->AddComponent<Probe>("late", 10);
    n->AddComponent<Probe>("first", -5);
    n->AddComponent<Probe>("second", -5);
    n->AddComponent<Probe>("mid", 0);
    // The first frame gets the Start calls out of the way, so the second shows a settled frame.
    Runtime::Step(0.1f);
    g_calls.clear();
    Runtime::Step(0.1f);
    std::vector<std::string> updates;
    // The dot in the search text matters: it keeps LateUpdate entries out.
    for (auto& c : g_calls)
        if (c.find(".Update") != std::string::npos) updates.push_back(c);
    EXPECT_EQ(updates, (std::vector<std::string>{"first.Update", "second.Update", "mid.Update",
                                                 "late.Update"}));
}

// The frame keeps its lists between frames; changes made inside one must still show at the next.
TEST_F(CoreTest, BehavioursMadeOrDestroyedWithinAFrameTakeEffectAtTheNext) {
    Node* n = Node::Create("A");
    Probe* spawner = n->AddComponent<Probe>("spawner", 0);
    Probe* doomed = n->AddComponent<Probe>("doomed", 5);
    // Some frames run first so that the kept lists are already built when the change comes.
    for (int frame = 0; frame < 3; ++frame) Runtime::Step(0.1f);
    bool spawned = false;
    spawner->onUpdate = [&] {
        // The hook runs every frame, so without this guard the second frame measured below would
        // add another probe.
        if (spawned) return;
        spawned = true;
        n->AddComponent<Probe>("early", -1);
        Object::Destroy(doomed);
    };
    g_calls.clear();
    Runtime::Step(0.1f);
    // The new probe wakes at once but gets no Start or Update in this frame. The doomed one has
    // order 5 and was still due after the spawner, yet gets no Update; its teardown comes at the
    // end, after LateUpdate.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"spawner.Update", "early.Awake", "early.OnEnable",
                                                 "spawner.LateUpdate", "doomed.OnDisable",
                                                 "doomed.OnDestroy"}));
    g_calls.clear();
    Runtime::Step(0.1f);
    // With order -1 the new probe now runs ahead of the spawner, and its Start comes before its
    // first Update.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"early.Start", "early.Update", "spawner.Update",
                                                 "early.LateUpdate", "spawner.LateUpdate"}));
}

TEST_F(CoreTest, InactiveNodesWaitForAwakeAndGetNoUpdates) {
    Node* parent = Node::Create("P");
    parent->SetActive(false);
    // The child's own flag is on, but an inactive parent is enough to hold back Awake.
    Node* child = Node::Create("C", parent);
    child->AddComponent<Probe>("c");
    Runtime::Step(0.1f);
    EXPECT_TRUE(g_calls.empty());
    // Activating the parent wakes the child's components inside this call, without waiting for a
    // frame.
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    g_calls.clear();
    Runtime::Step(0.1f);
    EXPECT_EQ(g_calls.front(), "c.Start");
    g_calls.clear();
    // OnDisable also comes at once here, unlike after Destroy, where it waits for the end of the
    // frame.
    child->SetActive(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(CoreTest, ActivityFollowsAncestorsAndReparentingAfterBeingRead) {
    Node* top = Node::Create("Top");
    Node* mid = Node::Create("Mid", top);
    Node* leaf = Node::Create("Leaf", mid);
    Node* away = Node::Create("Away");
    // Each step reads the leaf first, so a stale answer would show at the next one.
    EXPECT_TRUE(leaf->activeInHierarchy());
    top->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    // Moving the middle node takes the leaf with it, so the leaf now depends on the new ancestor
    // and no longer on the inactive one.
    mid->SetParent(away);
    EXPECT_TRUE(leaf->activeInHierarchy());
    away->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    // With a null parent the node stands at the top, and no ancestor can switch it off.
    mid->SetParent(nullptr);
    EXPECT_TRUE(leaf->activeInHierarchy());
    mid->SetParent(top);
    EXPECT_FALSE(leaf->activeInHierarchy());
    top->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    EXPECT_TRUE(mid->activeInHierarchy());
}

TEST_F(CoreTest, HandlesReadEmptyOnceDestroyedEvenWithinTheFrame) {
    Node* n = Node::Create("A");
    Probe* p = n->AddComponent<Probe>("a");
    Handle<Node> hn(n);
    Handle<Probe> hp(p);
    Node* other = Node::Create("B");
    auto* killer = other->AddComponent<Probe>("k");
    bool seenEmpty = false;
    // Both handles are tested in the same call as Destroy: the one to the component has to read
    // empty too, although only its node was destroyed and teardown is still to come.
    killer->onUpdate = [&] {
        Object::Destroy(n);
        seenEmpty = !hn && !hp;
    };
    Runtime::Step(0.1f);
    EXPECT_TRUE(seenEmpty);
    EXPECT_FALSE(hn);
    EXPECT_EQ(hp.Get(), nullptr);
}

TEST_F(CoreTest, DestroyingParentAndChildInOneFrameIsSafe) {
    Node* parent = Node::Create("P");
    Node* child = Node::Create("C", parent);
    child->AddComponent<Probe>("c");
    // The three requests overlap, since destroying the parent already covers the child and its
    // component. Each object must still be torn down just once, leaving no behaviour registered.
    Object::Destroy(child->GetComponent<Probe>());
    Object::Destroy(parent);
    Object::Destroy(child);
    Runtime::Step(0.1f);
    EXPECT_EQ(Runtime::Get().behaviourCount(), 0u);
}

TEST_F(CoreTest, HierarchyLookupsAndWorldTransforms) {
    Node* root = Node::Create("Root");
    Node* a = Node::Create("A", root);
    Node* b = Node::Create("B", a);
    b->AddComponent<Probe>("b");
    // Find follows a slash-separated path from the node and gives null when a step is missing;
    // FindDeep needs only the name and looks below direct children as well.
    EXPECT_EQ(root->Find("A/B"), b);
    EXPECT_EQ(root->Find("A/X"), nullptr);
    EXPECT_EQ(root->FindDeep("B"), b);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), b->GetComponent<Probe>());
    // B is now inactive through its parent, so the plain lookup skips it; passing true includes
    // inactive nodes.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 1u);

    root->SetPosition({10, 0, 0});
    // A quarter turn about y carries forward (0, 0, 1) to (1, 0, 0), so the child ends up at 10 +
    // 1 = 11 on x and 0 on z.
    root->SetEulerAngles({0, 90, 0});
    a->SetLocalPosition({0, 0, 1});  // one forward of a root turned right
    EXPECT_NEAR(a->position().x, 11.0f, 1e-4f);
    EXPECT_NEAR(a->position().z, 0.0f, 1e-4f);
    Node* other = Node::Create("Other");
    Vector3 before = a->position();
    // True keeps the world position, so the local one has to be worked out again for the new
    // parent.
    a->SetParent(other, true);
    EXPECT_NEAR((a->position() - before).magnitude(), 0.0f, 1e-4f);
    EXPECT_EQ(a->parent(), other);
}

TEST_F(CoreTest, WorldPosesFollowAncestorMovesAfterBeingRead) {
    Node* root = Node::Create("Root");
    Node* mid = Node::Create("Mid", root);
    Node* leaf = Node::Create("Leaf", mid);
    leaf->SetLocalPosition({1, 0, 0});
    EXPECT_EQ(leaf->position(), Vector3(1, 0, 0));  // read once: now cached
    auto before = leaf->transformVersion();
    // Both ancestors change after the leaf's pose was cached. The middle node's scale turns the
    // offset of 1 into 2 and the root adds 10 on z, giving (2, 0, 10).
    root->SetPosition({0, 0, 10});
    mid->SetLocalScale({2, 2, 2});
    EXPECT_EQ(leaf->position(), Vector3(2, 0, 10));
    EXPECT_NE(leaf->transformVersion(), before);
    before = leaf->transformVersion();
    EXPECT_EQ(leaf->position(), Vector3(2, 0, 10));
    EXPECT_EQ(leaf->transformVersion(), before);  // reading changes nothing
    Node* other = Node::Create("Other");
    other->SetPosition({-5, 0, 0});
    // False keeps the local offset instead: -5 + 1 = -4, without the old parent's scale.
    leaf->SetParent(other, false);
    EXPECT_EQ(leaf->position(), Vector3(-4, 0, 0));
}

TEST_F(CoreTest, TimeScaleStopsAndHalvesGameTime) {
    Runtime::Step(1.0f);
    EXPECT_FLOAT_EQ(Time::time(), 1.0f);
    // Game time stands still at 1 and deltaTime is 0, while unscaledDeltaTime still reports the
    // real step. At a scale of 0.5 the next second adds only 0.5.
    Time::SetTimeScale(0);
    Runtime::Step(1.0f);
    EXPECT_FLOAT_EQ(Time::time(), 1.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
    Time::SetTimeScale(0.5f);
    Runtime::Step(1.0f);
    EXPECT_FLOAT_EQ(Time::time(), 1.5f);
    // The scale is global, so it goes back to 1 for the tests that follow.
    Time::SetTimeScale(1);
}

TEST_F(CoreTest, RandomRangesAndDeterminism) {
    // Seeding again with the same number has to repeat the whole sequence of 20 draws.
    Random::Seed(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 1000));
    Random::Seed(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 1000), first[i]);
    bool sawZero = false, sawTwo = false;
    // With 2000 draws from three values, missing 0 or 2 by chance is practically impossible.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);  // the upper bound is excluded
        sawZero |= v == 0;
        sawTwo |= v == 2;
        // The float range may reach its upper bound, unlike the integer one above; RangeExclusive
        // is the float form that never does.
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        float h = Random::RangeExclusive(0.0f, 1.0f);
        ASSERT_LT(h, 1.0f);
    }
    EXPECT_TRUE(sawZero && sawTwo);
    // An empty range gives back its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST_F(CoreTest, LogKeepsLinesForTests) {
    Log::ClearLines();
    Log::Warning("游戏状态被设置为Game");
    Log::Error("broken");
    EXPECT_TRUE(Log::Contains("游戏状态被设置为"));
    EXPECT_TRUE(Log::Contains("broken", LogLevel::Error));
    // The line exists but was logged as an error, so a search among warnings must not find it.
    EXPECT_FALSE(Log::Contains("broken", LogLevel::Warning));
}

}  // namespace
