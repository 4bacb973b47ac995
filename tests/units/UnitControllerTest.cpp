/*
 * Steps frames on a bare counting unit and exercises a player built by PlayerFixture, checking
 * timers, setup, furniture highlighting, carrying, logging and turning. The player tests call a
 * method and read the result at once; frames are advanced only where elapsed time or a pending
 * destroy matters. Each test makes its own unit or player, so none depends on what another left
 * behind.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshAgent.h"
#include "map/AreaPoint.h"
#include "tests/units/PlayerFixture.h"

namespace {

// A unit that only counts its ticks.
class CountingUnit : public StudentController {
public:
    int ticks = 0;
    int seconds = 0;
    bool IsRelate(const Prop_Base*) const override { return false; }
    bool Outline(bool s) override { return s; }
    std::shared_ptr<const engine::AudioClip> PlayAudio(UnitAudioState, float, bool, bool) override {
        return nullptr;
    }
    void LoginFrame() override { ++ticks; }
    void Second() override { ++seconds; }

protected:
    std::string SoundGroup() const override { return "StudentSound"; }
};

using UnitControllerTest = PlayerFixture;

TEST_F(UnitControllerTest, LongFramesFireEachTickAtMostOncePerFrame) {
    auto* unit = engine::Node::Create("Unit")->AddComponent<CountingUnit>();
    // A zero-length step comes before the measured frames, so the table below starts with no time
    // on the clock.
    engine::Runtime::Step(0);
    struct Expect {
        int ticks, seconds, pickCD;
    };
    // 0.3 s frames: the 0.1 s tick keeps a growing remainder and still fires once a frame; the
    // second fires on the fourth frame, and the item cool-down runs on below 0.
    const Expect after[] = {{1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 1, 0},
                            {5, 1, 0}, {6, 1, 0}, {7, 2, -1}};
    // Four frames make 1.2 s, so the second fires and leaves 0.2; three more reach 1.1 and fire it
    // again on the seventh. Each second takes one off pickCD: 1, 0, -1.
    for (const Expect& e : after) {
        Frames(1, 0.3f);
        EXPECT_EQ(unit->ticks, e.ticks);
        EXPECT_EQ(unit->seconds, e.seconds);
        EXPECT_EQ(unit->pickCD, e.pickCD);
    }
    // Seven frames add 2.1 s and seven ticks take off 0.1 s each, which leaves 1.4. Catching up
    // with several ticks in one frame would leave almost nothing.
    EXPECT_NEAR(unit->time2, 1.4f, 1e-4f);
}

TEST_F(UnitControllerTest, SetUpGivesAgentSourcesAndSpeedParameter) {
    PlayerController* p = MakePlayer({0, 0, 0});
    ASSERT_NE(p->agent, nullptr);
    EXPECT_FLOAT_EQ(p->agent->stoppingDistance(), 1);
    EXPECT_FLOAT_EQ(p->agent->height(), 1.5f);
    for (const auto& src : p->audio) {
        ASSERT_TRUE(src);
        EXPECT_FLOAT_EQ(src->maxDistance(), 20);
        EXPECT_EQ(src->outputAudioMixerGroup(), AudioManaqer::GetMixGroup("Sound"));
    }
    EXPECT_FLOAT_EQ(p->Speed(), 2.2f);
    p->SetSpeed(2.2f);
    // The animator gets a scaled value, not the raw speed: 0.55 is a quarter of 2.2.
    EXPECT_FLOAT_EQ(p->anim->GetFloat("Speed"), 0.55f);
    EXPECT_EQ(p->anim->CurrentStateName(0), "Grand");
    ASSERT_NE(p->Area(), nullptr);
    EXPECT_EQ(p->Area()->areaBaseName, "AreaPoint1");
}

TEST_F(UnitControllerTest, AimedFurnitureIsHighlightedOnceAndReleased) {
    PlayerController* p = MakePlayer({0, 0, 0});
    OutlinedFurniture* a = MakeFurniture({0, 0, 3});
    OutlinedFurniture* b = MakeFurniture({2, 0, 3});
    p->SetOperateFurniture(a);
    // Aiming at the same piece again must not outline it a second time, so the call count stays at
    // 1.
    p->SetOperateFurniture(a);
    EXPECT_EQ(a->outlineCalls, 1);
    EXPECT_TRUE(a->shown);
    p->SetOperateFurniture(b);
    EXPECT_FALSE(a->shown);
    EXPECT_TRUE(b->shown);
    p->SetOperateFurniture(nullptr);
    EXPECT_FALSE(b->shown);
    EXPECT_EQ(p->OperateFurniture(), nullptr);
}

TEST_F(UnitControllerTest, PickUpPlacesTheItemInHandAndPutDownUndoesTheScale) {
    PlayerController* p = MakePlayer({0, 0, 0});
    HandItem* item = MakeItem("Cola");
    // A cool-down far below 0 shows that picking up sets it to 1; adding 1 would give -2.
    p->pickCD = -3;
    p->PickUpProp(item);
    EXPECT_EQ(p->CarriedProp(), item);
    EXPECT_EQ(p->pickCD, 1);
    EXPECT_EQ(item->node()->parent(), p->handRoot.get());
    // The offset, turn and scale are local because the item now hangs under handRoot.
    EXPECT_TRUE(item->node()->localPosition() == engine::Vector3(0.1f, 0.2f, 0.3f));
    EXPECT_NEAR(item->node()->localEulerAngles().y, 90, 1e-3f);
    EXPECT_TRUE(item->node()->localScale() == engine::Vector3(2, 2, 2));

    p->pickCD = -2;
    EXPECT_EQ(p->PickDownProp(), item);
    EXPECT_EQ(p->CarriedProp(), nullptr);
    EXPECT_EQ(p->pickCD, 1);
    EXPECT_TRUE(item->node()->localScale() == engine::Vector3(1, 1, 1));
    EXPECT_EQ(p->anim->CurrentStateName(1), "Empty");
    // With an empty hand, putting down returns null, and picking up null leaves the hand empty.
    EXPECT_EQ(p->PickDownProp(), nullptr);
    p->PickUpProp(nullptr);
    EXPECT_EQ(p->CarriedProp(), nullptr);
}

TEST_F(UnitControllerTest, AnItemUsedUpOnPickUpIsDestroyedAndNotCarried) {
    PlayerController* p = MakePlayer({0, 0, 0});
    HandItem* item = MakeItem("Bread");
    item->usedUp = true;
    // The handle tells when the item is gone. The raw pointer may be read only before the next
    // frame, which completes the destroy.
    engine::Handle<HandItem> h(item);
    p->PickUpProp(item);
    EXPECT_EQ(item->deaths, 1);
    EXPECT_EQ(p->CarriedProp(), nullptr);
    Frames(1);
    EXPECT_FALSE(h);
}

TEST_F(UnitControllerTest, StateChangesAndJumpsAreLogged) {
    PlayerController* p = MakePlayer({0, 0, 0});
    p->SetState(UnitState::Show);
    EXPECT_EQ(p->_fsm->Id(), UnitState::Show);
    EXPECT_TRUE(engine::Log::Contains("Player状态变为Show"));
    p->SetPos({10, 0.5f, 1});
    EXPECT_TRUE(engine::Log::Contains("Player跳跃到"));
    EXPECT_NEAR(p->Pos().x, 10, 1e-4f);
    // The area follows the jump at once, with no frame stepped in between.
    EXPECT_EQ(p->area->areaBaseName, "AreaPoint2");
}

TEST_F(UnitControllerTest, LookAtKeepsOnlyTheHeading) {
    PlayerController* p = MakePlayer({0, 0, 0});
    // Equal x and z give a heading of 45 degrees; the height of 5 would tilt the x angle if it
    // were kept.
    p->LookAt(engine::Vector3(3, 5, 3));
    EXPECT_NEAR(p->node()->eulerAngles().y, 45, 1e-3f);
    EXPECT_NEAR(p->node()->eulerAngles().x, 0, 1e-3f);
    // The cast selects the BaseMono overload, where a null target leaves the heading as it was.
    p->LookAt(static_cast<const BaseMono*>(nullptr));
    EXPECT_NEAR(p->node()->eulerAngles().y, 45, 1e-3f);
}

}  // namespace
