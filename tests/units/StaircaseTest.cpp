/*
 * Runs a Furniture_General named "Staircase" as a ladder between a room and a pipe. Handle puts
 * the unit into Show with its agent off at once; the frames that follow carry it over, and it ends
 * in GRAND on the other side with the agent back on. The tests therefore look at the unit right
 * after Handle, partway and after the climb. The fixture counts EnterHide_Stu events in hides to
 * tell a player's climb from a student's.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "framework/EventManager.h"
#include "furniture/Furniture_General.h"
#include "map/AreaPoint.h"
#include "tests/units/PlayerFixture.h"

namespace {

using engine::Vector3;

// A student whose data keeps her out of pipes.
class NoCrawlStudent : public FakeStudent {
public:
    // Differs from FakeStudent only in this answer, so a refusal in the test comes from it.
    bool UnableCrawl() const override { return true; }
};

// The fixture room's east wall holds a ladder up into the pipe: the staircase faces -x into the
// room, its carrier sits inside the pipe mouth on the pipe floor.
class StaircaseTest : public PlayerFixture {
protected:
    // The base fixture must run first, because AreaNode searches below its battle node.
    void SetUp() override {
        PlayerFixture::SetUp();
        room = AreaNode("AreaPoint1");
        pipe = AreaNode("AreaPoint2");
        engine::Node* n = engine::Node::Create("Staircase");
        n->SetPosition({4, 0, 0});
        n->SetEulerAngles({0, 270, 0});
        n->AddComponent<engine::BoxCollider>()->size = {1, 3, 0.6f};
        carrier = engine::Node::Create("Carrier");
        carrier->SetParent(n, false);
        // With the staircase at x = 4 and turned 270 degrees, its local +z points to world -x.
        // Local (0, 0.5, -1.5) thus lands at world (5.5, 0.5, 0), the spot the climb tests expect
        // at the pipe mouth.
        carrier->SetLocalPosition({0, 0.5f, -1.5f});
        stairs = n->AddComponent<Furniture_General>();
        stairs->cfg = std::make_shared<Furniture_Data>();
        stairs->cfg->furnitureName = "Staircase";
        stairs->relatedTrans.node = pipe->node();
        stairs->area.Set(room);
        EventManager::Add("EnterHide_Stu", EventKey{this, "hide"}, [this] { ++hides; });
        engine::Runtime::Step(0);
    }

    // Finds an area by its base name or its node's name. A miss is recorded as a failure and
    // returns null, so later use of the pointer needs the area to exist.
    AreaPoint* AreaNode(const char* name) {
        for (AreaPoint* a : battle->node()->GetComponentsInChildren<AreaPoint>(true))
            if (a->areaBaseName == name || a->node()->name() == name) return a;
        ADD_FAILURE() << "no area " << name;
        return nullptr;
    }

    static bool AgentOn(const UnitController* u) { return u->agent && u->agent->enabled(); }

    AreaPoint* room = nullptr;
    AreaPoint* pipe = nullptr;
    engine::Node* carrier = nullptr;
    Furniture_General* stairs = nullptr;
    int hides = 0;
};

TEST_F(StaircaseTest, ThePlayerClimbsIntoThePipeAndCrawlsThere) {
    PlayerController* p = MakePlayer({1, 0, 0});
    engine::Node* parent = p->node()->parent();
    ASSERT_TRUE(stairs->Handle(p));
    EXPECT_FALSE(stairs->inOperate);
    EXPECT_EQ(p->State(), UnitState::Show);
    EXPECT_FALSE(AgentOn(p));
    EXPECT_TRUE(p->InCrawl());
    EXPECT_EQ(p->pickCD, 3);
    EXPECT_EQ(hides, 1);
    // Pressing again on the ladder starts no second climb.
    EXPECT_FALSE(stairs->Handle(p));
    EXPECT_TRUE(p->InCrawl());

    // Halfway up the ladder, carried and off the mesh.
    Frames(78);
    EXPECT_EQ(p->node()->parent(), carrier);
    EXPECT_GT(p->Pos().x, 3.0f);
    EXPECT_LT(p->Pos().x, 5.5f);
    EXPECT_GT(p->Pos().y, 0.05f);
    EXPECT_EQ(p->State(), UnitState::Show);

    // With the 78 frames above this makes 160, by which time the climb must be over.
    Frames(82);
    EXPECT_EQ(p->State(), UnitState::GRAND);
    EXPECT_TRUE(AgentOn(p));
    EXPECT_EQ(p->node()->parent(), parent);
    EXPECT_EQ(p->Area(), pipe);
    EXPECT_NEAR(p->Pos().x, 5.5f, 0.2f);
    EXPECT_NEAR(p->Pos().y, 0.5f, 0.2f);
    EXPECT_GT(p->Forward().x, 0.99f);  // into the pipe
    EXPECT_FLOAT_EQ(p->HeadAngle(), -80);
    EXPECT_TRUE(p->flashlightState);
    EXPECT_TRUE(p->InCrawl());
    // Crawling keeps the eyes low enough for a pipe about a metre high.
    EXPECT_NEAR(p->headRoot->position().y - p->Pos().y, 0.7f, 0.01f);
}

TEST_F(StaircaseTest, ThePlayerClimbsBackDownToTheLaddersFoot) {
    PlayerController* p = MakePlayer({1, 0, 0});
    ASSERT_TRUE(stairs->Handle(p));
    Frames(170);
    ASSERT_EQ(p->Area(), pipe);
    // The first climb set this cooldown to 3. Zeroing it keeps the second climb from depending on
    // how much of it has run down.
    p->pickCD = 0;
    ASSERT_TRUE(stairs->Handle(p));
    EXPECT_FALSE(p->InCrawl());
    EXPECT_EQ(p->State(), UnitState::Show);

    // Down the ladder from the pipe mouth.
    Frames(13);
    EXPECT_EQ(p->node()->parent(), carrier);
    EXPECT_NEAR(p->Pos().x, 5.5f, 0.2f);
    // The head had been tilted to -80 for crawling and must be level again early in the descent.
    EXPECT_FLOAT_EQ(p->HeadAngle(), 0);

    Frames(160);
    EXPECT_EQ(p->State(), UnitState::GRAND);
    EXPECT_TRUE(AgentOn(p));
    EXPECT_NE(p->node()->parent(), carrier);
    EXPECT_EQ(p->Area(), room);
    // The foot of the ladder is one metre in front of the staircase, which stands at x = 4.
    EXPECT_NEAR(p->Pos().x, 3, 0.2f);
    EXPECT_NEAR(p->Pos().y, 0, 0.2f);
    EXPECT_FALSE(p->InCrawl());
    EXPECT_EQ(p->anim->CurrentStateName(0), "Grand");
    EXPECT_EQ(p->anim->CurrentStateName(2), "Grand");
    EXPECT_NEAR(p->headRoot->position().y - p->Pos().y, 1.6f, 0.01f);
}

TEST_F(StaircaseTest, AClimbDuringABlackoutLeavesTheFlashlightOff) {
    PlayerController* p = MakePlayer({1, 0, 0});
    // With no power left the climb must end with the flashlight off; in the normal climb it ends
    // switched on.
    screen->RemainPower = 0;
    ASSERT_TRUE(stairs->Handle(p));
    Frames(170);
    EXPECT_EQ(p->Area(), pipe);
    EXPECT_FALSE(p->flashlightState);
}

TEST_F(StaircaseTest, StudentsWhoCannotCrawlStayOut) {
    PlayerController* p = MakePlayer({-3, 0, 0});
    FakeStudent* crawler = MakeStudent({2, 0, 1});
    auto* n = engine::Node::Create("Stiff");
    // Mirrors the crawler's place across the staircase's axis, so both stand equally far from it
    // and distance cannot explain a different answer.
    n->SetPosition({2, 0, -1});
    NoCrawlStudent* stiff = n->AddComponent<NoCrawlStudent>();
    engine::Runtime::Step(0);
    crawler->pickCD = stiff->pickCD = 0;
    EXPECT_TRUE(stairs->CanOperate(p));
    EXPECT_TRUE(stairs->CanOperate(crawler));
    EXPECT_FALSE(stairs->CanOperate(stiff));
    // A student climbs without telling the others she hid.
    ASSERT_TRUE(stairs->Handle(crawler));
    EXPECT_EQ(hides, 0);
    EXPECT_TRUE(crawler->InCrawl());
    Frames(170);
    EXPECT_EQ(crawler->Area(), pipe);
    EXPECT_EQ(crawler->State(), UnitState::GRAND);
}

TEST_F(StaircaseTest, AStaircaseWithoutCarrierLeavesTheUnitAsItWas) {
    PlayerController* p = MakePlayer({1, 0, 0});
    engine::Object::Destroy(carrier);
    // The frame lets the destruction go through. The log is cleared only afterwards, so the error
    // searched for below must come from Handle.
    Frames(1);
    engine::Log::ClearLines();
    stairs->Handle(p);
    EXPECT_EQ(p->State(), UnitState::GRAND);
    EXPECT_TRUE(AgentOn(p));
    EXPECT_FALSE(p->InCrawl());
    bool named = false;
    for (const auto& l : engine::Log::Lines())
        named = named ||
                (l.level == engine::LogLevel::Error && l.text.find("carrier") != std::string::npos);
    EXPECT_TRUE(named);
}

}  // namespace
