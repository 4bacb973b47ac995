/*
 * Checks how the areas of the fixture's map hang together and how things are placed in them. Each
 * test gets a freshly loaded map, then asks BattleManager for routes, for the area at a position,
 * or for a free spot for furniture, items and students. Handing out a spot uses it up, so the
 * placement tests depend on the order of their calls. The temperature test is the one that lets
 * time pass.
 */
#include "engine/core/Resources.h"
#include "furniture/CreatObjectRule.h"
#include "furniture/Furniture_Table.h"
#include "furniture/Prop_Base.h"
#include "tests/map/NightFixture.h"

using engine::Vector3;

class AreaGraphTest : public NightFixture {
protected:
    void SetUp() override {
        NightFixture::SetUp();
        LoadMap();
    }
};

TEST_F(AreaGraphTest, AreasInMapOrder) {
    const auto& areas = BattleManager::AreaPoint();
    ASSERT_EQ(areas.size(), 5u);
    for (size_t i = 0; i < areas.size(); ++i)
        EXPECT_EQ(areas[i]->areaBaseName, "AreaPoint" + std::to_string(i + 1));
    // The unknown name is dropped without leaving a null entry, hence two results for three names.
    auto picked = BattleManager::StringToArea({"AreaPoint3", "AreaPoint1", "Nowhere"});
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[0], Area("AreaPoint1"));  // map order, not the order asked
}

TEST_F(AreaGraphTest, PassageCounts) {
    struct Case {
        const char* from;
        const char* to;
        int passages;
    };
    // An area is 0 passages from itself, and 99 means that no route exists. AreaPoint4 gives 99
    // whether it is the start or the target.
    const Case cases[] = {{"AreaPoint2", "AreaPoint2", 0},  {"AreaPoint1", "AreaPoint2", 1},
                          {"AreaPoint1", "AreaPoint3", 2},  {"AreaPoint5", "AreaPoint3", 2},
                          {"AreaPoint1", "AreaPoint4", 99}, {"AreaPoint4", "AreaPoint1", 99}};
    for (const Case& c : cases) {
        EXPECT_EQ(BattleManager::MoveDis(Area(c.from), Area(c.to)), c.passages)
            << c.from << " to " << c.to;
        EXPECT_EQ(Area(c.from)->DisTo(Area(c.to)), c.passages) << c.from << " to " << c.to;
    }
}

TEST_F(AreaGraphTest, NextStepsTowardATarget) {
    AreaPoint *a1 = Area("AreaPoint1"), *a2 = Area("AreaPoint2"), *a3 = Area("AreaPoint3"),
              *a5 = Area("AreaPoint5");
    // With nowhere to go the answer is the area itself, not an empty list.
    EXPECT_EQ(BattleManager::MoveToNext(a1, a1), std::vector<AreaPoint*>{a1});
    // The result holds the neighbours closest to the target, not the whole route: from a1 to a3
    // that is just a2.
    EXPECT_EQ(BattleManager::MoveToNext(a1, a3), std::vector<AreaPoint*>{a2});
    EXPECT_EQ(BattleManager::MoveToNext(a2, a3), std::vector<AreaPoint*>{a3});
    // Nobody reaches the store room: every neighbour ties at 99, in neighbour order.
    EXPECT_EQ(BattleManager::MoveToNext(a2, Area("AreaPoint4")),
              (std::vector<AreaPoint*>{a1, a3, a5}));
}

TEST_F(AreaGraphTest, WhereAreaPrefersTheFloorNearestInHeight) {
    // The outlines of AreaPoint2 and AreaPoint5 both cover x 10, z 0, so height has to decide: 1.8
    // goes to AreaPoint5 and 0.5 to AreaPoint2 below it.
    EXPECT_EQ(BattleManager::WhereArea(Vector3(10, 1.8f, 0)), Area("AreaPoint5"));
    EXPECT_EQ(BattleManager::WhereArea(Vector3(10, 0.5f, 0)), Area("AreaPoint2"));
    EXPECT_EQ(BattleManager::WhereArea(Vector3(20, 0, 0)), Area("AreaPoint3"));
    EXPECT_EQ(BattleManager::WhereArea(Vector3(100, 0, 100)), nullptr);
}

TEST_F(AreaGraphTest, AUnitOutsideEveryAreaKeepsItsLastArea) {
    TestUnit unit;
    unit.node->SetPosition({20, 0, 0});
    // The caller keeps the returned area and passes it back next time; it is the fallback once the
    // unit stands outside every outline.
    AreaPoint* stored = BattleManager::UpdateArea(&unit, nullptr);
    EXPECT_EQ(stored, Area("AreaPoint3"));
    unit.node->SetPosition({0, 0, 0});
    stored = BattleManager::UpdateArea(&unit, stored);
    EXPECT_EQ(stored, Area("AreaPoint1"));
    unit.node->SetPosition({100, 0, 100});
    // Cleared so that the next check sees only what the following call logs.
    engine::Log::ClearLines();
    EXPECT_EQ(BattleManager::UpdateArea(&unit, stored), Area("AreaPoint1"));
    EXPECT_FALSE(engine::Log::Contains("找不到区域", engine::LogLevel::Error));
    // With no earlier area to fall back on, the result is null and an error is logged.
    EXPECT_EQ(BattleManager::UpdateArea(&unit, nullptr), nullptr);
    EXPECT_TRUE(engine::Log::Contains("找不到区域", engine::LogLevel::Error));
}

TEST_F(AreaGraphTest, TemperaturesStepEveryFiveSecondsWithinSixteenAndTwentyFour) {
    AreaPoint *cooled = Area("AreaPoint2"), *plain = Area("AreaPoint1");
    cooled->inAirCond = true;
    Seconds(0.1f);  // checks fall between the five-second steps
    // Cooling takes one degree a step: 23 after the first, 16 after the eighth, and steps nine and
    // ten stay at 16.
    for (int step = 1; step <= 10; ++step) {
        Seconds(5);
        EXPECT_FLOAT_EQ(cooled->temperature, std::max(24.0f - step, 16.0f)) << "step " << step;
        EXPECT_FLOAT_EQ(plain->temperature, 24);
    }
    cooled->inAirCond = false;
    Seconds(5);
    EXPECT_FLOAT_EQ(cooled->temperature, 17);
    // Twelve steps up from 17 would give 29, so this also checks the stop at 24.
    Seconds(60);
    EXPECT_FLOAT_EQ(cooled->temperature, 24);
}

TEST_F(AreaGraphTest, FurniturePlacementRuleFallsBackToPointsOutsideExcludedAreas) {
    // Points: two in AreaPoint3, one in AreaPoint2.
    ASSERT_EQ(BattleManager::Instance()->raskFurniturePoint.size(), 3u);
    engine::Node* n = engine::Node::Create("Bench");
    auto* furn = n->AddComponent<Furniture_Base>();
    auto* rule = n->AddComponent<CreatObjectRule>();
    rule->priorityArea = {"AreaPoint4"};  // has no points
    rule->exclusionArea = {"AreaPoint3"};
    Vector3 at;
    // The preferred area has nothing to offer and AreaPoint3 is excluded, which leaves one
    // candidate and makes a random pick predictable.
    ASSERT_TRUE(BattleManager::RandomTaskFurniture(furn, at));
    EXPECT_EQ(at, Vector3(10, 0, -3));
    EXPECT_EQ(n->GetComponent<CreatObjectRule>(), nullptr);  // applies once
    // With the rule gone, the two points in AreaPoint3 are open to this bench as well. They are
    // the last two of the three, so the fourth call fails.
    EXPECT_TRUE(BattleManager::RandomTaskFurniture(furn, at));
    EXPECT_TRUE(BattleManager::RandomTaskFurniture(furn, at));
    EXPECT_FALSE(BattleManager::RandomTaskFurniture(furn, at));
}

TEST_F(AreaGraphTest, ItemRuleExcludingEveryTableStillGetsOne) {
    engine::Node* n = engine::Node::Create("Book");
    auto* prop = n->AddComponent<Prop_Base>();
    n->AddComponent<CreatObjectRule>()->exclusionArea = {"AreaPoint3"};
    // An exclusion that leaves no table is given up rather than leaving the item without a place.
    Furniture_Table* t = BattleManager::RandomTaskTable(prop);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->area.Get(), Area("AreaPoint3"));
    // A null item has no rule to apply. It takes the second and last table, so the next request
    // gets null.
    EXPECT_NE(BattleManager::RandomTaskTable(nullptr), nullptr);
    EXPECT_EQ(BattleManager::RandomTaskTable(nullptr), nullptr);
}

TEST_F(AreaGraphTest, StudentPlacementWithoutFreeStartPointsFallsBackToAnEntryPoint) {
    AreaPoint *a1 = Area("AreaPoint1"), *a3 = Area("AreaPoint3");
    // AreaPoint3 does not allow starts: only AreaPoint1's two points are handed out.
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(a1->InArea(BattleManager::RandomPoint({a1, a3})));
    const Vector3 p = BattleManager::RandomPoint({a1, a3});
    // An area with no free start point answers zero, so a zero here would mean that the entry
    // point fallback was not used.
    EXPECT_NE(p, Vector3::zero());
    EXPECT_TRUE(a1->InArea(p) || a3->InArea(p));
    EXPECT_TRUE(engine::Log::Contains("没有空闲的出生点"));
}
