/*
 * Starts a night on the small fixture map and then pushes it one way: through an event such as
 * Blackout or GameEnd, or through a direct call that drops an item or places the night's items.
 * The results are read back from the shared BattleManager, the PlayWnd, the scene and the log.
 * Tests that need a player make their own unit and put it in BattleManager::Player before the
 * event fires. The closing test on furniture works on the bare runtime instead, without a night.
 */
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "furniture/Furniture_General.h"
#include "furniture/Furniture_Table.h"
#include "furniture/Prop_Base.h"
#include "map/MapRoot.h"
#include "map/NamedMaterial.h"
#include "tests/map/NightFixture.h"
#include "units/PlayerController.h"

// The player as the outage handling sees it: a carried item it must put aside for the call.
struct HandedPlayer : TestUnit {
    Prop_Base* carried = nullptr;
    Prop_Base* seenByGenerator = nullptr;
    HandedPlayer() { player = true; }
    Prop_Base* CarriedProp() const override { return carried; }
    void SetCarriedProp(Prop_Base* p) override { carried = p; }
};

class NightControllerTest : public NightFixture {
protected:
    void SetUp() override {
        // The order matters: the services and the chosen outpost must exist before the map is
        // built, and the night starts on a map that already stands.
        NightFixture::SetUp();
        LoadMap();
        StartNight();
    }
};

TEST_F(NightControllerTest, GameStartOpensTheClockAndTheCameras) {
    EXPECT_TRUE(PlayWnd::State());
    EXPECT_EQ(GameRoot::GameState(), GameRoot::WindowState::Game);
    EXPECT_EQ(MapRoot::Instance()->baseAngle.size(), 3u);
    EXPECT_FLOAT_EQ(BattleManager::Instance()->downCount, -1);
    EXPECT_FLOAT_EQ(NamedMaterial::SkyExposure(), 1.3f);
    EXPECT_TRUE(engine::Log::Contains("开始游戏"));
}

TEST_F(NightControllerTest, BlackoutStopsTheGeneratorAndBlackinRestartsIt) {
    HandedPlayer player;
    engine::Node* battery = engine::Node::Create("Battery");
    player.carried = battery->AddComponent<Prop_Base>();
    player.carried->propName = "BatteryVoid";
    // The outage looks the player up here, so the unit must be in place, item in hand, before the
    // event is triggered.
    BattleManager::Player = NightUnitRef(&player);
    Furniture_General* gen = BattleManager::FindGenerator();
    ASSERT_NE(gen, nullptr);
    ASSERT_TRUE(gen->inOperate);
    // The usage is measured rather than assumed, so the checks below compare changes: the outage
    // takes off 2, a repeated outage takes off nothing more, and the restart brings back exactly
    // the starting value.
    const float usage = Play().usageNow;

    EventManager::Trigger("Blackout");
    EXPECT_FALSE(gen->inOperate);
    EXPECT_TRUE(BattleManager::Outage());
    EXPECT_FLOAT_EQ(Play().usageNow, usage - 2);
    // The empty battery was set aside, not charged, and is back in hand.
    EXPECT_EQ(player.carried->propName, "BatteryVoid");
    EventManager::Trigger("Blackout");  // already stopped: nothing more
    EXPECT_FLOAT_EQ(Play().usageNow, usage - 2);

    EventManager::Trigger("Blackin");
    EXPECT_TRUE(gen->inOperate);
    EXPECT_FALSE(BattleManager::Outage());
    EXPECT_FLOAT_EQ(Play().usageNow, usage);
}

TEST_F(NightControllerTest, OutageWithoutAGeneratorOnlyWarns) {
    engine::Object::Destroy(BattleManager::FindGenerator()->node());
    Frames(1);
    EventManager::Trigger("Blackout");
    EXPECT_TRUE(engine::Log::Contains("找不到发电机"));
}

TEST_F(NightControllerTest, DroppedItemGoesToAFreeTableNextDoor) {
    engine::Node* n = engine::Node::Create("Cup");
    n->SetPosition({10, 1, 0});
    auto* cup = n->AddComponent<Prop_Base>();
    BattleManager::Instance()->TryDownProp(cup, Area("AreaPoint2"));  // no table there
    Seconds(3);
    // Three links have to agree once the cup has landed: the cup's own table, the table's item and
    // the node's parent. Moving an item while updating only one or two of them would fail here.
    Furniture_Table* table = cup->table.Get();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->area.Get(), Area("AreaPoint3"));
    EXPECT_EQ(table->Prop(), cup);
    EXPECT_EQ(n->parent(), table->node());
}

TEST_F(NightControllerTest, DroppedItemWithNoTableAroundBurns) {
    engine::Node* n = engine::Node::Create("Cup");
    n->SetPosition({12, 1, 3});
    auto* cup = n->AddComponent<Prop_Base>();
    BattleManager::Instance()->TryDownProp(cup, Area("AreaPoint4"));
    // No frame runs between the call and this check: with no table to be had, the item is gone by
    // the time TryDownProp returns. The fire is a root node of its own at the item's x and z, here
    // 12 and 3.
    EXPECT_FALSE(n->alive());
    engine::Node* fire = engine::SceneManager::Get().ActiveScene()->FindRoot("Fire");
    ASSERT_NE(fire, nullptr) << "no fire where the item burned";
    EXPECT_FLOAT_EQ(fire->position().x, 12);
    EXPECT_FLOAT_EQ(fire->position().z, 3);
}

TEST_F(NightControllerTest, NightEndClearsTheNightsEvents) {
    // Without a listener to begin with, the counts at the end would prove nothing about the
    // clearing.
    ASSERT_GT(EventManager::Count("Blackout"), 0);
    EventManager::Trigger("GameEnd");
    EXPECT_TRUE(engine::Log::Contains("清空事件"));
    for (const char* name : {"Blackout", "Blackin", "ApplySetting", "GameEnd_Stu"})
        EXPECT_LE(EventManager::Count(name), 0) << name;
}

TEST_F(NightControllerTest, NightItemsThatCannotBePlacedAreSkipped) {
    auto night = std::make_shared<OutpostData_SO>();
    night->props = {"Prop/NoSuchItem", "Object/Door"};  // missing, and not an item
    // CreatProp takes its list from the current outpost, so the running night is swapped for one
    // holding just the two bad entries.
    OutpostManager::SetOutpost(night, false);
    // Counted before the attempt and again a frame later. Equal counts mean that a door, which
    // does have a template, was not left standing in the scene after being turned down as an item.
    const size_t roots = engine::SceneManager::Get().ActiveScene()->RootNodes().size();
    OutpostManager::CreatProp();
    Frames(1);
    EXPECT_TRUE(engine::Log::Contains("道具模板无法创建: Prop/NoSuchItem"));
    EXPECT_TRUE(engine::Log::Contains("道具模板无法创建: Object/Door"));
    EXPECT_EQ(engine::SceneManager::Get().ActiveScene()->RootNodes().size(), roots);
    EXPECT_EQ(BattleManager::Instance()->raskPropPoint.size(), 2u);  // no table was used up
}

TEST_F(NightControllerTest, BlackoutAndDawnSwitchTheFlashlightOff) {
    auto* player = engine::Node::Create("Player")->AddComponent<PlayerController>();
    BattleManager::Player = NightUnitRef(player);
    for (bool dawn : {false, true}) {
        SCOPED_TRACE(dawn);
        // Switched on again in each pass, so that the outage and the win each have a lit
        // flashlight to put out. The assertion after it keeps a light that never came on from
        // passing as one switched off.
        player->SetFlashlight(true);
        ASSERT_TRUE(player->flashlightState);
        if (dawn)
            PlayWnd::Win();
        else
            EventManager::Trigger("Blackout");
        EXPECT_FALSE(player->flashlightState);
    }
}

TEST(FurnitureCentre, FollowsTheTurnedBoxOfTheFurniture) {
    // This test has no fixture, so it empties the runtime itself, before and after, to keep nodes
    // from passing between tests.
    engine::Runtime::Get().Reset();
    engine::Node* n = engine::Node::Create("Desk");
    n->SetPosition({10, 0, 5});
    n->SetEulerAngles({0, 90, 0});
    auto* box = n->AddComponent<engine::BoxCollider>();
    box->center = {0, 0.5f, 1};  // one metre ahead of the desk, turned to face +x
    auto* desk = n->AddComponent<Furniture_General>();
    // The 90 degree turn takes the local offset (0, 0.5, 1) to (1, 0.5, 0), and adding the
    // position (10, 0, 5) gives (11, 0.5, 5). Leaving out the rotation would give (10, 0.5, 6).
    // The tolerance allows for rounding in the rotation.
    engine::Vector3 c = desk->CenterPos();
    EXPECT_NEAR(c.x, 11, 1e-4f);
    EXPECT_NEAR(c.y, 0.5f, 1e-4f);
    EXPECT_NEAR(c.z, 5, 1e-4f);
    engine::Runtime::Get().Reset();
}
