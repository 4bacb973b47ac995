/*
 * Checks how letter grades turn into a unit's numbers, how definitions load from fixture assets,
 * what a failed load logs, and how an empty skill record behaves. The grade test builds its
 * definitions in memory through Graded, while the loading tests go through Resources and need the
 * root that SetUp points at the fixtures. SetUp also clears the log, since the error checks search
 * all of its lines.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "units/StudentSkillData.h"
#include "units/UnitData_SO.h"

namespace {

class UnitDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(std::string(WENDRY_TEST_DIR) + "/fixtures");
        engine::Log::ClearLines();
    }
};

// Builds a definition with one grade everywhere except attack speed, which has its own so that a
// row can mix two. The grades have to be in place before Init, which turns them into numbers.
UnitData_SO Graded(Rank all, Rank attack = Rank::C) {
    auto g = std::make_shared<UnitAttrData_SO>();
    g->E_physical = g->E_physicalMax = g->E_ignoble = g->E_mysterious = all;
    g->E_speed = g->E_surprise = g->E_sightRange = all;
    g->E_attackSpeed = attack;
    UnitData_SO d;
    d.AttrCfg = g;
    // Starts at a nonzero value so that the 0 expected by the grade test can only come from Init.
    d.resistance = 7;
    d.Init(nullptr);
    return d;
}

TEST_F(UnitDataTest, GradesBecomeNumbers) {
    struct Case {
        Rank all, attack;
        float speed, sight, physMax, physRe, attackSpeed, mysterious, ignoble;
        int minCount, maxCount;
    };
    // High grades beyond S read as C; the walking numbers lose a fifth.
    const Case cases[] = {
        {Rank::C, Rank::C, 2.12f, 12.8f, 6, 0.56f, 8, 4, 5, 0, 1},
        {Rank::SS, Rank::EX, 2.12f, 12.8f, 6, 0.56f, 8, 4, 5, 0, 1},
        {Rank::E, Rank::E, 1.44f, 9.6f, 4, 0.32f, 11, 0, 2, 0, 0},
        {Rank::D, Rank::D, 1.84f, 11.6f, 5, 0.48f, 9, 2, 4, 0, 0},
        {Rank::S, Rank::S, 2.96f, 17.6f, 9, 0.96f, 4, 10, 10, 2, 3},
        {Rank::B, Rank::A, 2.4f, 14.0f, 7, 0.64f, 6, 6, 6, 1, 2},
    };
    for (const Case& c : cases) {
        UnitData_SO d = Graded(c.all, c.attack);
        // Adds the row's main grade, as its enum number, to a failure message, since the checks
        // below are the same for every row.
        SCOPED_TRACE(static_cast<int>(c.all));
        EXPECT_NEAR(d.speed, c.speed, 1e-4f);
        EXPECT_NEAR(d.sightRange, c.sight, 1e-4f);
        EXPECT_FLOAT_EQ(d.physicalMax, c.physMax);
        EXPECT_NEAR(d.physicalRe, c.physRe, 1e-4f);
        // This number runs against the others: grade E gives 11 and S gives 4, so a better grade
        // means a smaller value.
        EXPECT_FLOAT_EQ(d.attackSpeed, c.attackSpeed);
        EXPECT_FLOAT_EQ(d.mysterious, c.mysterious);
        EXPECT_FLOAT_EQ(d.ignoble, c.ignoble);
        EXPECT_EQ(d.attackMinCount, c.minCount);
        EXPECT_EQ(d.attackMaxCount, c.maxCount);
        EXPECT_FLOAT_EQ(d.resistance, 0);
    }
}

TEST_F(UnitDataTest, DefinitionLoadsWithItsAttributesAndVoices) {
    auto d = engine::Resources::LoadAsset<UnitData_SO>("StudentData/UD_Plain");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->id, 3);
    EXPECT_EQ(d->Identifier, "Plain");
    ASSERT_TRUE(d->AttrCfg);
    EXPECT_EQ(d->AttrCfg->avoidancePriority, 7);
    EXPECT_EQ(d->AttrCfg->terrorType, StuTerrorEnum::Noise);
    EXPECT_TRUE(d->HasFlag(StuFlagEnum::Hunter));
    EXPECT_FALSE(d->HasFlag(StuFlagEnum::Boss));
    EXPECT_EQ(d->AttrCfg->path_s, std::vector<std::string>{"AreaPoint3"});
    EXPECT_FLOAT_EQ(d->AttrCfg->jumpWaitTime, 3);
    ASSERT_TRUE(d->AudioCfg);
    // The first entry of a category answers; a category without one is silent.
    const auto* move = (*d->AudioCfg)[UnitAudioState::Move];
    // The lookup yields a pointer, so null must be ruled out before the size and the first entry
    // are read.
    ASSERT_NE(move, nullptr);
    ASSERT_EQ(move->size(), 1u);
    EXPECT_EQ((*move)[0].value, "走吧");
    EXPECT_EQ((*d->AudioCfg)[UnitAudioState::Jump], nullptr);
    // Definitions of two students share one attribute asset read once.
    auto again = engine::Resources::LoadAsset<UnitData_SO>("StudentData/UD_Plain");
    // Compares the pointers, not the contents: a second load must hand back the very same
    // attribute object.
    EXPECT_EQ(again->AttrCfg, d->AttrCfg);
}

TEST_F(UnitDataTest, BadAssetsNameFileAndKey) {
    struct Case {
        const char* path;
        const char* fragment;
    };
    const Case cases[] = {
        {"StudentData/UATD_BadGrade", "\"E_speed\": expected one of E D C B A S SS SSS EX"},
        {"StudentData/UATD_UnknownKey", "\"speedGrade\""},
        {"StudentData/UD_MissingAttr", "\"AttrCfg\": asset \"StudentData/UATD_Nowhere\""},
    };
    for (const Case& c : cases) {
        // Without this, an error logged for an earlier row could satisfy the checks of a later
        // one.
        engine::Log::ClearLines();
        // The name picks the type to load: a path with UD_ is a unit definition, and the UATD_
        // paths, which do not contain that text, are attribute assets.
        bool loaded = std::string(c.path).find("UD_") != std::string::npos
                          ? engine::Resources::LoadAsset<UnitData_SO>(c.path) != nullptr
                          : engine::Resources::LoadAsset<UnitAttrData_SO>(c.path) != nullptr;
        EXPECT_FALSE(loaded) << c.path;
        EXPECT_TRUE(engine::Log::Contains(c.fragment, engine::LogLevel::Error)) << c.path;
        // The error must name the file being loaded as well. In the last row that is
        // UD_MissingAttr, not only the attribute asset it refers to.
        EXPECT_TRUE(engine::Log::Contains(c.path, engine::LogLevel::Error)) << c.path;
    }
}

TEST_F(UnitDataTest, UnknownIdentifierHasNoSkillAndAnEmptyRecordDoesNothing) {
    EXPECT_EQ(StudentSkillData::Find("Nobody"), nullptr);
    StudentSkillData empty;
    empty.skillCool = 5;
    empty.Second();
    EXPECT_FLOAT_EQ(empty.skillCool, 4);  // difficulty 0 without an archive
    EXPECT_FALSE(empty.GrandStart());
    EXPECT_FALSE(empty.GrandEnd());
    // These three calls return nothing to compare; the test only needs them to come back without a
    // skill behind the record.
    empty.PassiveSecond();
    empty.LookCamera();
    empty.FillStart();
    // Set by hand so that ReSet has something to clear, as it has with the 4 still left in
    // skillCool.
    empty.InSkill = true;
    empty.ReSet();
    EXPECT_FALSE(empty.InSkill);
    EXPECT_FLOAT_EQ(empty.skillCool, 0);
}

}  // namespace
