/*
 * Checks the timers and movers that GameRoot ticks, and the root's own rules as a single instance.
 * The fixtures start a live root on a reset runtime, and each test then steps frames of a chosen
 * length and looks at what fired or where a node stands. Much of it concerns changes made while a
 * frame is walking its timers or movers: clearing, removing or adding from inside a callback.
 * Expected results follow from frame count times frame length, scaled by the engine's time scale.
 */
#include <vector>

#include "RootFixture.h"

using engine::Node;
using engine::Vector3;

namespace {

class TimerTest : public RootFixture {};

TEST_F(TimerTest, CounterZeroSchedulesNothing) {
    EXPECT_EQ(GameRoot::CreateTimer([] {}, 1.0f, 0), nullptr);
}

TEST_F(TimerTest, RepeatsFireOncePerFrameAndEndRightAfterTheLast) {
    std::vector<std::string> calls;
    long frameAtFirst = -1;
    GameRoot::CreateTimer(
        [&](int n) {
            calls.push_back("count" + std::to_string(n));
            if (n == 1) frameAtFirst = engine::Time::frameCount();
        },
        0.1f, 3, [&] { calls.push_back("end"); });
    Frames(1, 1.0f);  // one long frame still fires only once
    EXPECT_EQ(calls, (std::vector<std::string>{"count1"}));
    // The end callback runs in the same frame as the third and last repeat, without waiting
    // another interval.
    Frames(2, 1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"count1", "count2", "count3", "end"}));
    Frames(3, 1.0f);
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_GT(frameAtFirst, 0);
}

TEST_F(TimerTest, ZeroWaitNeverFiresAndNegativeCountFiresOnce) {
    int zero = 0, negative = 0;
    auto t = GameRoot::CreateTimer([&] { ++zero; }, 0.0f);
    GameRoot::CreateTimer([&] { ++negative; }, 0.1f, -3);
    Frames(20, 0.1f);
    EXPECT_EQ(zero, 0);
    // After two seconds the zero-wait timer is still marked active, so it has neither fired nor
    // ended.
    EXPECT_TRUE(t->isAction);
    EXPECT_EQ(negative, 1);
}

TEST_F(TimerTest, FollowsTheScaledClock) {
    int fired = 0;
    GameRoot::CreateTimer([&] { ++fired; }, 1.0f);
    engine::Time::SetTimeScale(0);
    // At scale 0 a hundred frames add no game time, so the whole second is still to run
    // afterwards.
    Frames(100, 0.1f);
    EXPECT_EQ(fired, 0);
    engine::Time::SetTimeScale(0.5f);
    Frames(19, 0.1f);  // 0.95 s of game time
    EXPECT_EQ(fired, 0);
    // Two frames bring the total to 1.05 s. One would land on 1.0 s, where float rounding could
    // decide the outcome.
    Frames(2, 0.1f);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, ClearingFromInsideACallbackIsSafeAndNewTimersWaitAFrame) {
    int others = 0, created = 0;
    long createdFrame = -1, firedFrame = -1;
    GameRoot::CreateTimer([&] { ++others; }, 0.1f, 100);
    GameRoot::CreateTimer(
        [&] {
            GameRoot::ClearTimer();  // a night ends inside a timer
            createdFrame = engine::Time::frameCount();
            GameRoot::CreateTimer(
                [&] {
                    ++created;
                    firedFrame = engine::Time::frameCount();
                },
                0.01f);
        },
        0.1f);
    Frames(1, 0.1f);
    // The count is recorded rather than assumed, because whether this timer fired before the clear
    // depends on the order of the walk.
    int othersAfterClear = others;
    Frames(3, 0.1f);
    EXPECT_EQ(others, othersAfterClear);
    EXPECT_EQ(created, 1);
    // The 0.01 s wait is shorter than a frame, so what holds the new timer back is being added
    // during the walk, not its wait.
    EXPECT_EQ(firedFrame, createdFrame + 1);
}

TEST_F(TimerTest, RemovingAnotherTimerDuringTheWalkNeverDoubleFires) {
    std::vector<int> fires(3, 0);
    LoginTimerPtr a = GameRoot::CreateTimer([&] { ++fires[0]; }, 0.1f, 100);
    GameRoot::CreateTimer([&] { ++fires[1]; }, 0.1f, 100);
    GameRoot::CreateTimer(
        [&] {
            ++fires[2];
            GameRoot::RemoveTimer(a);
        },
        0.1f, 100);
    Frames(1, 0.1f);
    // All three timers were due, yet the first never fired: the third ran before it and removed
    // it. The second still gets exactly one call although another timer left during the walk.
    EXPECT_EQ(fires, (std::vector<int>{0, 1, 1}));
    // The third timer now removes a again, so removing a timer that is already gone must do no
    // harm.
    Frames(1, 0.1f);
    EXPECT_EQ(fires, (std::vector<int>{0, 2, 2}));
}

TEST_F(TimerTest, ATimerDiesWithItsOwner) {
    Node* owner = Node::Create("Owner");
    int fired = 0;
    GameRoot::CreateTimer([&] { ++fired; }, 0.5f, 1, nullptr, owner);
    engine::Object::Destroy(owner);
    // Ten frames make 1 s, twice the wait, so a timer that outlived its owner would have fired.
    Frames(10, 0.1f);
    EXPECT_EQ(fired, 0);
}

class MoverTest : public RootFixture {
protected:
    Node* obj = nullptr;
    void SetUp() override {
        // The base fixture resets the runtime, so the node has to be created after it.
        RootFixture::SetUp();
        obj = Node::Create("Moved");
    }
};

TEST_F(MoverTest, ReachesTheTargetAndCallsBackOnce) {
    int done = 0;
    GameRoot::CreateMover<Node>(obj, {2, 0, 0}, {0, 90, 0}, 4.0f, -1, [&](Node* n) {
        ++done;
        EXPECT_EQ(n, obj);
    });
    // Three frames of 0.1 s at speed 4 cover 1.2 of the 2 units. Two more frames would arrive, and
    // the rest show that the callback does not repeat.
    Frames(3, 0.1f);
    EXPECT_NEAR(obj->position().x, 1.2f, 1e-4f);
    Frames(10, 0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(obj->position(), Vector3(2, 0, 0));
    EXPECT_NEAR(obj->eulerAngles().y, 90.0f, 1e-3f);
}

// A node has one mover at a time. Replacing it is silent: the first callback is not run, and the
// final position shows that only the second target counts.
TEST_F(MoverTest, ASecondMoverReplacesTheFirst) {
    int first = 0, second = 0;
    GameRoot::CreateMover<Node>(obj, {5, 0, 0}, {}, 1.0f, -1, [&](Node*) { ++first; });
    GameRoot::CreateMover<Node>(obj, {0, 0, 1}, {}, 10.0f, -1, [&](Node*) { ++second; });
    Frames(30, 0.1f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(obj->position(), Vector3(0, 0, 1));
}

TEST_F(MoverTest, SpeedZeroTeleportsThePositionOnly) {
    int done = 0;
    obj->SetEulerAngles({0, 30, 0});
    GameRoot::CreateMover<Node>(obj, {3, 1, 3}, {0, 200, 0}, 0.0f, -1, [&](Node*) { ++done; });
    // The position changes inside the call, before any frame runs. The rotation target and the
    // callback are ignored, and no mover is left in the list.
    EXPECT_EQ(obj->position(), Vector3(3, 1, 3));
    EXPECT_NEAR(obj->eulerAngles().y, 30.0f, 1e-3f);
    Frames(5, 0.1f);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(root->moverSystem()->list.empty());
}

TEST_F(MoverTest, TimeLimitSnapsToTheTarget) {
    int done = 0;
    // At speed 1 the 100 units would take 100 s, so the 1 s limit is what ends this mover. Running
    // out of time calls back just as arriving does.
    GameRoot::CreateMover<Node>(obj, {100, 0, 0}, {}, 1.0f, 1.0f, [&](Node*) { ++done; });
    Frames(10, 0.1f);  // exactly 1 s: not yet over the limit
    EXPECT_EQ(done, 0);
    Frames(1, 0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(obj->position(), Vector3(100, 0, 0));
}

TEST_F(MoverTest, AlreadyThereNeitherMovesNorCompletes) {
    int done = 0;
    obj->SetPosition({0.05f, 0, 0});
    // At 0.05 units the node already counts as there, so it is not moved, and even the 0.5 s limit
    // does not complete it during the 2 s run. The mover stays in the list, so code must not wait
    // for a callback in this case.
    GameRoot::CreateMover<Node>(obj, {0, 0, 0}, {0, 90, 0}, 1.0f, 0.5f, [&](Node*) { ++done; });
    Frames(20, 0.1f);
    EXPECT_EQ(done, 0);
    EXPECT_NEAR(obj->position().x, 0.05f, 1e-6f);
    EXPECT_EQ(root->moverSystem()->list.size(), 1u);
}

TEST_F(MoverTest, ADestroyedNodeIsDroppedWithoutCallback) {
    int done = 0;
    GameRoot::CreateMover<Node>(obj, {9, 0, 0}, {}, 1.0f, -1, [&](Node*) { ++done; });
    engine::Object::Destroy(obj);
    Frames(3, 0.1f);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(root->moverSystem()->list.empty());
}

TEST_F(MoverTest, SeveralFinishingInOneFrameAllCompleteAndNewOnesWait) {
    std::vector<Node*> nodes;
    int done = 0;
    Node* late = Node::Create("Late");
    for (int i = 0; i < 3; ++i) {
        nodes.push_back(Node::Create("N" + std::to_string(i)));
        // Speed 100 covers 10 units in a frame of 0.1 s, so all three movers arrive in the first
        // frame.
        GameRoot::CreateMover<Node>(nodes.back(), {1, 0, 0}, {}, 100.0f, -1, [&](Node*) {
            ++done;
            if (done == 1) GameRoot::CreateMover<Node>(late, {1, 0, 0}, {}, 100.0f);
        });
    }
    Frames(1, 0.1f);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(late->position(), Vector3(0, 0, 0));  // added during the walk: moves next frame
    Frames(1, 0.1f);
    EXPECT_EQ(late->position(), Vector3(1, 0, 0));
}

// No fixture here, so no root exists: the getters fall back to defaults and a timer cannot be
// created.
TEST(GameRootStatics, DefaultsWithoutARoot) {
    engine::Runtime::Get().Reset();
    EXPECT_EQ(GameRoot::NowGameType(), GameRoot::GameType::Terror);
    EXPECT_EQ(GameRoot::GameState(), GameRoot::WindowState::Game);
    EXPECT_EQ(GameRoot::CreateTimer([] {}, 1.0f), nullptr);
}

class GameRootTest : public RootFixture {};

TEST_F(GameRootTest, SecondRootDestroysItselfAndStateChangesAreLogged) {
    Node* second = Node::Create("GameRoot2");
    second->AddComponent<GameRoot>();
    // The duplicate is dead as soon as the component is added, with no frame in between.
    EXPECT_FALSE(second->alive());
    EXPECT_TRUE(engine::Log::Contains("GameRoot2已有相同物体GameRoot"));
    EXPECT_EQ(GameRoot::Instance(), root);

    GameRoot::SetGameState(GameRoot::WindowState::Game);
    EXPECT_TRUE(engine::Log::Contains("游戏状态被设置为Game"));

    std::vector<int> heard;
    int a = GameRoot::AddOnGameTypeChange(
        [&](GameRoot::GameType t) { heard.push_back(10 + static_cast<int>(t)); });
    int b = GameRoot::AddOnGameTypeChange(
        [&](GameRoot::GameType t) { heard.push_back(20 + static_cast<int>(t)); });
    GameRoot::SetNowGameType(GameRoot::GameType::Normal);
    // Normal has the value 1, giving 10 + 1 and 20 + 1, and listeners are called in the order they
    // were added.
    EXPECT_EQ(heard, (std::vector<int>{11, 21}));
    GameRoot::RemoveOnGameTypeChange(a);
    GameRoot::RemoveOnGameTypeChange(b);  // they hear `heard`, which dies with the test
    EXPECT_EQ(GameRoot::NowGameType(), GameRoot::GameType::Normal);
}

TEST_F(GameRootTest, SurvivesSceneChangesAndAppliesTheArchiveAfterOneSecond) {
    int applied = 0;
    EventManager::Add("ApplySetting", EventKey{this, "t"}, [&] { ++applied; });
    engine::SceneManager::Get().LoadSceneAsync("GameRoot_Empty", engine::LoadSceneMode::Single);
    Frames(5, 0.1f);
    EXPECT_TRUE(GameRoot::isInit());
    EXPECT_EQ(applied, 0);
    // The first five frames reach 0.5 s and these bring the total to 1.1 s, just past the one
    // second mark. The step in SetUp had zero length and adds nothing.
    Frames(6, 0.1f);
    EXPECT_EQ(applied, 1);
    ASSERT_NE(ArchivesData_SO::playArchive(), nullptr);
    EXPECT_EQ(ArchivesData_SO::playArchive()->outpost, 1);
}

}  // namespace
