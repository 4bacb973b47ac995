/*
 * Checks the state machine by the order in which it calls its states. TestState writes every
 * interesting call to a global log, Make builds a machine with a deliberately duplicated id, and
 * the tests compare the log after a transition, a tick or the release of the machine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/FsmSystem.h"
#include "framework/Tool.h"
#include "framework/UnitState.h"
#include "framework/Unit_State_Base.h"

namespace {

// Global so that it outlives the machine: the UnInit calls made during its release can still be
// read afterwards.
std::vector<std::string> g_log;

class TestState : public Unit_State_Base<UnitState> {
public:
    TestState(UnitState id, std::string tag) : Unit_State_Base(id), tag_(std::move(tag)) {}
    void Enter(UnitState old) override {
        g_log.push_back(tag_ + ".Enter(" + EnumText<UnitState>::Name(old) + ")");
    }
    void In() override {}
    void LoginFrame() override {
        g_log.push_back(tag_ + ".Tick");
        // A null next means stay. The pointer isn't owned, so its target has to live until the
        // tick has run.
        if (next) Fsm()->Trans(*next);
    }
    void Exit(UnitState nw) override {
        g_log.push_back(tag_ + ".Exit(" + EnumText<UnitState>::Name(nw) + ")");
    }
    bool IsAction() override { return Fsm()->NowState() == this; }
    void Switch() override { g_log.push_back(tag_ + ".Switch"); }
    bool CanSwitch() override {
        g_log.push_back(tag_ + ".CanSwitch");
        return false;
    }
    void UnInit() override { g_log.push_back(tag_ + ".UnInit"); }
    const UnitState* next = nullptr;
    std::string tag_;
};

// Hands ownership to the machine and returns raw pointers through the parameters. They are taken
// before the moves and stay valid because moving a unique_ptr doesn't move the object, but they
// dangle once the machine is released.
std::unique_ptr<FsmSystem<UnitState>> Make(TestState*& grand, TestState*& move) {
    std::vector<std::unique_ptr<IState<UnitState>>> states;
    auto g = std::make_unique<TestState>(UnitState::GRAND, "grand");
    auto m = std::make_unique<TestState>(UnitState::Move, "move");
    auto dup = std::make_unique<TestState>(UnitState::Move, "dup");
    grand = g.get();
    move = m.get();
    states.push_back(std::move(g));
    states.push_back(std::move(m));
    states.push_back(std::move(dup));
    return std::make_unique<FsmSystem<UnitState>>(std::move(states));
}

class FsmTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        fsm = Make(grand, move);
        g_log.clear();  // the duplicate was dropped without a call
    }
    std::unique_ptr<FsmSystem<UnitState>> fsm;
    TestState* grand = nullptr;
    TestState* move = nullptr;
};

TEST_F(FsmTest, StartsInTheFirstStateWithoutEnterAndKeepsTheFirstDuplicate) {
    EXPECT_EQ(fsm->Id(), UnitState::GRAND);
    EXPECT_EQ(fsm->OldId(), UnitState::GRAND);
    EXPECT_TRUE(g_log.empty());
    // Two states were given the id Move; the tag shows that the earlier one was kept.
    EXPECT_EQ(static_cast<TestState*>(fsm->Get(UnitState::Move))->tag_, "move");
}

TEST_F(FsmTest, TransitionsToUnknownAndToTheCurrentState) {
    // No state has this id, so the request is dropped before the current state is told to exit.
    fsm->Trans(UnitState::KILL);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(fsm->Id(), UnitState::GRAND);
    fsm->Trans(UnitState::GRAND);
    EXPECT_EQ(g_log, (std::vector<std::string>{"grand.Exit(GRAND)", "grand.Enter(GRAND)"}));
    EXPECT_EQ(fsm->OldId(), UnitState::GRAND);
}

TEST_F(FsmTest, ATickThatTransitionsAsksTheNewState) {
    static const UnitState target = UnitState::Move;
    grand->next = &target;
    fsm->LoginFrame();
    // The tick belongs to the old state, but the question whether to switch goes to the state that
    // is current afterwards. It answers false, so no Switch follows.
    EXPECT_EQ(g_log, (std::vector<std::string>{"grand.Tick", "grand.Exit(Move)",
                                               "move.Enter(GRAND)", "move.CanSwitch"}));
    EXPECT_EQ(fsm->OldId(), UnitState::GRAND);
    g_log.clear();
    fsm.reset();
    // Two UnInit entries, for grand and move; the duplicate was already dropped when the machine
    // was built.
    EXPECT_EQ(g_log.size(), 2u);  // every state released
}

TEST(UnitStateText, LabelsAndNames) {
    EXPECT_EQ(Tool::GetEnumString(UnitState::GRAND), "休息");
    EXPECT_EQ(EnumText<UnitState>::Name(UnitState::Show), "Show");
}

}  // namespace
