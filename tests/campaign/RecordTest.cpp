/*
 * Checks the campaign's record: what wins, losses and rescues write to it and what it grants in
 * return. Some tests choose a night with Night(), fill the archive and tonight's lists by hand and
 * call OutpostManager directly. Others launch a night, read power, speed or item counts as a
 * baseline, let game time pass and compare. The archive and the manager's lists are shared state,
 * so looped cases rewrite the ones they rely on before each call. Standing rewards arrive about a
 * second into a launched night, which decides whether a baseline belongs before or after that
 * moment.
 */
#include "framework/ResManager.h"
#include "furniture/Furniture_Base.h"
#include "furniture/Prop_Base.h"
#include "map/AreaPoint.h"
#include "map/BattleManager.h"
#include "tests/campaign/CampaignFixture.h"
#include "units/PlayerController.h"
#include "units/RescueRecord.h"

using Names = std::vector<std::string>;

// The campaign's record of who came, who was rescued and who died, and what it grants.
class RecordTest : public CampaignFixture {
protected:
    // Makes a night of that kind and day the one being played.
    static std::shared_ptr<OutpostData_SO> Night(OutpostType type, int day, bool replay = false,
                                                 Names rescueStudents = {}) {
        auto d = std::make_shared<OutpostData_SO>();
        d->type = type;
        d->day = day;
        d->rescueStudents = std::move(rescueStudents);
        OutpostManager::SetOutpost(d, replay);
        return d;
    }
    // The items of that name in the night's scene.
    static std::vector<Prop_Base*> ItemsNamed(const std::string& name) {
        // The search goes down from each root, so an item counts however deep it hangs. The result
        // keeps the order of that walk.
        std::vector<Prop_Base*> out;
        for (engine::Node* root : engine::SceneManager::Get().ActiveScene()->RootNodes())
            for (Prop_Base* p : root->GetComponentsInChildren<Prop_Base>())
                if (p->propName == name) out.push_back(p);
        return out;
    }
    static int Items(const std::string& name) { return static_cast<int>(ItemsNamed(name).size()); }
    // The running stages in the night's scene, and whether each is checked by its area.
    static std::vector<Furniture_Base*> RunningStages() {
        std::vector<Furniture_Base*> out;
        for (engine::Node* root : engine::SceneManager::Get().ActiveScene()->RootNodes())
            for (Furniture_Base* f : root->GetComponentsInChildren<Furniture_Base>())
                if (f->FurnitureName() == "Stage" && f->inOperate) out.push_back(f);
        return out;
    }
    static PlayerController* Player() {
        return dynamic_cast<PlayerController*>(BattleManager::Player.Get());
    }
};

// On an ordinary night with always false, an archived rescue counts only if the student is in
// tonight's list, the night is the fifth, or it is a replay. The custom night looks at its own
// rescued list alone: the sixth row expects false although the archive has Quillet and always is
// true.
TEST_F(RecordTest, AlreadyRescueAsksTheArchiveOrTheNightsOwnList) {
    struct Case {
        const char* name;
        int day;
        bool replay;
        Names nightRescued;
        Names tonight;
        bool always;
        bool expected;
    };
    // The archive holds "Quillet"; the asked name is always "Quillet".
    const Case cases[] = {
        {"always, not tonight", 2, false, {}, {}, true, true},
        {"tonight only, not tonight", 2, false, {}, {}, false, false},
        {"tonight only, tonight", 2, false, {}, {"Student/Quillet"}, false, true},
        {"tonight only, fifth night", 5, false, {}, {}, false, true},
        {"tonight only, replay", 2, true, {}, {}, false, true},
        {"custom night ignores the archive", 6, false, {}, {"Student/Quillet"}, true, false},
        {"custom night's own list", 6, false, {"Quillet"}, {}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arch().rescueStudent = {"Quillet"};
        Night(c.day == 6 ? OutpostType::Custom : OutpostType::Basic, c.day, c.replay,
              c.nightRescued);
        OutpostManager::nowNightStudents = c.tonight;
        EXPECT_EQ(OutpostManager::Instance()->AlreadyRescue("Quillet", c.always), c.expected);
        // Pirrel is in no list, so this catches a fifth night or a replay that says yes to
        // everyone without looking the name up.
        EXPECT_FALSE(OutpostManager::Instance()->AlreadyRescue("Pirrel", c.always));
    }
    EXPECT_TRUE(RescueRecord::Rescued("Quillet"));  // the perks ask the campaign's record
}

TEST_F(RecordTest, RescuesEnterTheRecordExceptBossesAndTheCustomNight) {
    struct Case {
        const char* id;
        bool boss;
        int day;
        bool recorded;
    };
    const Case cases[] = {
        {"Pexley", false, 3, true},
        {"Corvane", true, 3, false},
        {"Pexley", false, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " on day " + std::to_string(c.day));
        // Without the clear, Pexley recorded on day 3 would still be there when the day 6 row
        // expects an empty record.
        Arch().rescueStudent.clear();
        Night(c.day == 6 ? OutpostType::Custom : OutpostType::Basic, c.day);
        OutpostManager::InRescueStudent(Student(c.id, c.boss));
        EXPECT_EQ(Arch().rescueStudent, c.recorded ? Names{c.id} : Names{});
    }
}

// No frame runs between a rescue and its checks, so each reward must be paid inside the call, and
// power can be compared exactly.
TEST_F(RecordTest, ARescueRewardsThePlayerAtOnce) {
    std::string error;
    ASSERT_TRUE(NightLauncher::Start("Basic:2", error)) << error;
    ASSERT_TRUE(NightRunning());
    PlayerController* p = Player();
    ASSERT_NE(p, nullptr);
    const float speed = p->Speed();
    // San starts at 30 under a maximum of 60, so reaching 100 takes both a raised maximum and a
    // refill.
    p->sanMax = 60;
    p->SetSan(30);
    PlayWnd& play = *PlayWnd::Instance();
    const float power = play.RemainPower;

    OutpostManager::InRescueStudent(Student("Garnith"));
    EXPECT_FLOAT_EQ(p->Speed(), speed * 1.2f);
    OutpostManager::InRescueStudent(Student("Brannock"));
    EXPECT_FLOAT_EQ(p->sanMax, 100);
    EXPECT_FLOAT_EQ(p->San(), 100);
    OutpostManager::InRescueStudent(Student("Cressel"));
    EXPECT_FLOAT_EQ(play.RemainPower, power + 6000);
    EXPECT_EQ(play.RemainCostText, "+6000");
    OutpostManager::InRescueStudent(Student("Pexley"));  // no reward of her own
    EXPECT_FLOAT_EQ(play.RemainPower, power + 6000);
    EXPECT_EQ(Arch().rescueStudent, (Names{"Garnith", "Brannock", "Cressel", "Pexley"}));
}

TEST_F(RecordTest, StandingRewardsComeASecondIntoEveryLaterNight) {
    // Filled before the launch, so the night starts with these rescues on record. Paying Cressel
    // twice would add 12000 instead of 6000.
    Arch().rescueStudent = {"Cressel", "Garnith", "Cressel"};
    std::string error;
    ASSERT_TRUE(NightLauncher::Start("Basic:3", error)) << error;
    ASSERT_TRUE(NightRunning());
    PlayWnd& play = *PlayWnd::Instance();
    const float speed = Player()->Speed();
    const float power = play.RemainPower;
    Seconds(1.1f);
    // Listed twice, rewarded once: the record drops its repeats first.
    EXPECT_EQ(Arch().rescueStudent, (Names{"Cressel", "Garnith"}));
    // Game time has passed since the baseline, hence the tolerance of 50; a second 6000 would fall
    // far outside it.
    EXPECT_NEAR(play.RemainPower, power + 6000, 50);
    EXPECT_FLOAT_EQ(Player()->Speed(), speed * 1.2f);
}

TEST_F(RecordTest, TheCustomNightRewardsOnlyItsOwnRescuedList) {
    // The archive names Cressel in both rounds and only the night's own list changes. If the
    // archive counted, the unlisted round would also end at 1000 + 6000 = 7000.
    for (const bool listed : {false, true}) {
        SCOPED_TRACE(listed);
        Arch().rescueStudent = {"Cressel"};
        Night(OutpostType::Custom, 6, false, listed ? Names{"Cressel"} : Names{});
        PlayWnd::Instance()->RemainPower = 1000;
        OutpostManager::InAlreadyRescueStudent(false);
        EXPECT_FLOAT_EQ(PlayWnd::Instance()->RemainPower, listed ? 7000 : 1000);
    }
}

// A win adds tonight's students to comeStudent with the Student/ prefix cut off, and files the
// drawn ones under the night's day. Pexley came without being drawn, so she is in the first list
// only.
TEST_F(RecordTest, WinsRecordWhoCameAndWhoWasDrawn) {
    Night(OutpostType::Basic, 3);
    OutpostManager::nowNightStudents = {"Student/Pexley", "Student/Osmeth", "Student/Lindow"};
    OutpostManager::nowNightReminiscStudents = {"Student/Osmeth", "Student/Lindow"};
    OutpostManager::InWin();
    EXPECT_EQ(Arch().comeStudent, (Names{"Pexley", "Osmeth", "Lindow"}));
    EXPECT_EQ(Arch().reminiscStudent.TryGet(3, {}), (Names{"Osmeth", "Lindow"}));
    EXPECT_FALSE(Arch().reminiscStudent.ContainsKey(2));
    RecordStudent* pexley = Student("Pexley");
    EXPECT_TRUE(OutpostManager::AlreadyCome(pexley));
    EXPECT_FALSE(OutpostManager::AlreadyCome(Student("Garnith")));
}

// Tonight brings Pexley and Osmeth. On day 3 Osmeth's death is undone at both difficulties, while
// Pexley's rescue is lost only at difficulty 1. Garnith and Lindow are not in tonight's list, so
// their entries must outlast the loss.
TEST_F(RecordTest, ALossUndoesTonightsDeathsAndAtHigherDifficultyItsRescues) {
    struct Case {
        int difficulty, day;
        Names rescued, dead;
    };
    // The custom night plays outside the campaign: losing it leaves the campaign's record alone.
    for (const Case& c :
         {Case{0, 3, {"Pexley", "Garnith"}, {"Lindow"}}, Case{1, 3, {"Garnith"}, {"Lindow"}},
          Case{1, OutpostManager::kCustomDay, {"Pexley", "Garnith"}, {"Osmeth", "Lindow"}}}) {
        SCOPED_TRACE(c.difficulty);
        SCOPED_TRACE(c.day);
        Night(c.day == OutpostManager::kCustomDay ? OutpostType::Custom : OutpostType::Basic,
              c.day);
        Arch().difficulty = c.difficulty;
        Arch().rescueStudent = {"Pexley", "Garnith"};
        Arch().deathStudent = {"Osmeth", "Lindow"};
        Arch().comeStudent.clear();
        OutpostManager::nowNightStudents = {"Student/Pexley", "Student/Osmeth"};
        OutpostManager::InLose();
        EXPECT_EQ(Arch().rescueStudent, c.rescued);
        EXPECT_EQ(Arch().deathStudent, c.dead);
        EXPECT_TRUE(Arch().comeStudent.empty());
    }
}

// ForgetReplayedStudents takes tonight's names out of the three archive lists and sets the rescued
// and the dead aside in the two reminisc lists, from which a loss restores them.
TEST_F(RecordTest, AReplayTakesTonightsRecordOutAndALossPutsItBack) {
    Night(OutpostType::Basic, 2, true);
    Arch().difficulty = 1;
    // Pexley is listed twice, and both copies have to go; removing just the first would leave one
    // beside Lindow.
    Arch().comeStudent = {"Pexley", "Osmeth", "Pexley", "Lindow"};
    Arch().rescueStudent = {"Pexley", "Lindow"};
    Arch().deathStudent = {"Osmeth"};
    OutpostManager::nowNightStudents = {"Student/Pexley", "Student/Osmeth"};
    OutpostManager::ForgetReplayedStudents();
    EXPECT_EQ(Arch().comeStudent, Names{"Lindow"});
    EXPECT_EQ(Arch().rescueStudent, Names{"Lindow"});
    EXPECT_TRUE(Arch().deathStudent.empty());
    EXPECT_EQ(OutpostManager::reminiscRescueStudent, Names{"Pexley"});
    EXPECT_EQ(OutpostManager::reminiscDieStudent, Names{"Osmeth"});

    // Rescued again in the replay, then lost: the record is as it was before the replay.
    Arch().rescueStudent.push_back("Pexley");
    // At difficulty 1 a loss drops tonight's rescues, and the one set aside comes back, so Pexley
    // is listed once, not twice. Restored names follow Lindow, so the old order is not kept.
    OutpostManager::InLose();
    EXPECT_EQ(Arch().comeStudent, (Names{"Lindow", "Pexley", "Osmeth"}));
    EXPECT_EQ(Arch().rescueStudent, (Names{"Lindow", "Pexley"}));
    EXPECT_EQ(Arch().deathStudent, Names{"Osmeth"});
    EXPECT_TRUE(OutpostManager::reminiscRescueStudent.empty());
    EXPECT_TRUE(OutpostManager::reminiscDieStudent.empty());
}

TEST_F(RecordTest, TheEndingFollowsRescuesAndDeaths) {
    struct Case {
        int rescued;
        Names deaths;
        CaptionEnum ending;
        bool repeat = false;  // the last one rescued is listed twice
    };
    // Twelve different rescues without a death give HE, and one death turns even that into DE. The
    // repeat row has 12 entries but only 11 different names and stays NE, so names are counted,
    // not entries.
    const Case cases[] = {
        {12, {}, CaptionEnum::HE},         {11, {}, CaptionEnum::NE},
        {11, {}, CaptionEnum::NE, true},   {0, {}, CaptionEnum::NE},
        {12, {"Osmeth"}, CaptionEnum::DE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rescued);
        Arch().rescueStudent.clear();
        for (int i = 0; i < c.rescued; ++i) Arch().rescueStudent.push_back("S" + std::to_string(i));
        if (c.repeat) Arch().rescueStudent.push_back(Arch().rescueStudent.back());
        Arch().deathStudent = c.deaths;
        EXPECT_EQ(OutpostManager::InEnd(), c.ending);
    }
    // Each ending is kept once, in the order first reached.
    OutpostManager::InEnd();
    const auto id = [](CaptionEnum e) { return static_cast<int>(e); };
    // The rows reach HE, then NE three times, then DE, and the extra call reaches DE again: six
    // calls, three entries.
    EXPECT_EQ(Arch().gameEnd,
              (std::vector<int>{id(CaptionEnum::HE), id(CaptionEnum::NE), id(CaptionEnum::DE)}));
}

TEST_F(RecordTest, EveryRescuedStudentLeavesAGemOnLaterNightsExceptChallengeNights) {
    struct Case {
        const char* night;
        Names rescued;
        int gems;
        int foods;
        int sunmotes;
    };
    // The Challeng row drops the gems but keeps Orsine's food, so the two rewards are decided
    // separately. Vetch's two rows differ only in the day, which isolates the fifth-night rule.
    const Case cases[] = {
        {"Basic:2", {"Orsine", "Pexley"}, 2, 1, 0},
        {"Challeng:2", {"Orsine", "Pexley"}, 0, 1, 0},
        {"Basic:5", {"Vetch"}, 1, 0, 1},  // her full Sunmote only on the fifth night
        {"Basic:4", {"Vetch"}, 1, 0, 0},
        {"Basic:3", {"Brannock"}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.night);
        Arch().rescueStudent = c.rescued;
        PlayWnd::Close();  // the last case's night
        std::string error;
        ASSERT_TRUE(NightLauncher::Start(c.night, error)) << error;
        ASSERT_TRUE(NightRunning());
        // Counted before any game time passes, so items the night itself lays out cancel in the
        // differences below.
        const int gems = Items("Zorvite"), foods = Items("FoodGood"), sunmotes = Items("Sunmote");
        const size_t stages = RunningStages().size();
        Seconds(1.1f);
        // Brannock's stage runs from the night's start, where its area checks it.
        const auto running = RunningStages();
        // The difference is unsigned: if fewer stages ran than before, it would wrap to a huge
        // number and still fail.
        ASSERT_EQ(running.size() - stages, c.rescued == Names{"Brannock"} ? 1u : 0u);
        for (Furniture_Base* stage : running) {
            ASSERT_TRUE(stage->area.Get());
            const auto& checked = stage->area->checkPoint;
            EXPECT_TRUE(std::any_of(checked.begin(), checked.end(),
                                    [&](const auto& h) { return h.Get() == stage; }));
        }
        EXPECT_EQ(Items("Zorvite") - gems, c.gems);
        EXPECT_EQ(Items("FoodGood") - foods, c.foods);
        EXPECT_EQ(Items("Sunmote") - sunmotes, c.sunmotes);
        for (Prop_Base* p : ItemsNamed("Sunmote")) EXPECT_FLOAT_EQ(p->value, 100);
    }
}

TEST_F(RecordTest, OrsineRescuedLeavesGoodFoodOnATableNearHer) {
    std::string error;
    ASSERT_TRUE(NightLauncher::Start("Basic:1", error)) << error;
    ASSERT_TRUE(NightRunning());
    StudentController* orsine = nullptr;
    for (const NightUnitRef& ref : BattleManager::Instance()->students)
        if (auto* s = dynamic_cast<StudentController*>(ref.Get()); s && s->Identifier() == "Orsine")
            orsine = s;
    ASSERT_NE(orsine, nullptr) << "night 1 brings her";
    Seconds(1.1f);  // past the night-start rewards
    const int foods = Items("FoodGood");
    OutpostManager::InRescueStudent(orsine);
    Seconds(4);  // the food flies to its table
    const auto food = ItemsNamed("FoodGood");
    ASSERT_EQ(static_cast<int>(food.size()), foods + 1);
    // The last item met in the scene walk is taken as the new one; a set table handle shows that
    // it has landed.
    EXPECT_TRUE(food.back()->table.Get());
}

TEST_F(RecordTest, VetchRescuedPutsDownWhatSheCarries) {
    std::string error;
    ASSERT_TRUE(NightLauncher::Start("Basic:4", error)) << error;
    ASSERT_TRUE(NightRunning());
    StudentController* vetch = nullptr;
    for (const NightUnitRef& ref : BattleManager::Instance()->students)
        if (auto* s = dynamic_cast<StudentController*>(ref.Get()); s && s->Identifier() == "Vetch")
            vetch = s;
    ASSERT_NE(vetch, nullptr) << "night 4 brings her";
    Seconds(1.1f);
    // Her hands are emptied first, so the book is what she carries when the rescue comes.
    if (Prop_Base* had = vetch->PickDownProp()) engine::Object::Destroy(had->node());
    engine::Node* book = ResManager::LoadTemplate("Prop/SexBook");
    ASSERT_NE(book, nullptr);
    // Kept as a handle because seconds of frames follow, and it is tested before its table is
    // read.
    engine::Handle<Prop_Base> put(book->GetComponent<Prop_Base>());
    vetch->PickUpProp(put.Get());
    // Without this check, finding her hands empty after the rescue would also pass if the pick-up
    // had failed.
    ASSERT_TRUE(vetch->CarriedProp());
    OutpostManager::InRescueStudent(vetch);
    EXPECT_FALSE(vetch->CarriedProp());
    Seconds(4);  // it flies to its table
    ASSERT_TRUE(put) << "no free table near her";
    EXPECT_TRUE(put->table.Get());
}
