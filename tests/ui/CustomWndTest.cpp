/*
 * Drives the window that composes custom nights, by its buttons and toggles, and compares what it
 * shows with the night data it edits. The window works directly on the night objects held by
 * OutpostManager, so a choice made in it is at once in the night that will be played. It has two
 * modes: a single night opened from the title, and a campaign opened from the night selection,
 * where confirming moves on to the next night. Window, nights, save and day counter are shared
 * static state, so tests set up or close what they depend on. Further down, scripted runs play the
 * whole game from the title, and a screenshot checks the drawn window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "campaign/OutpostManager.h"
#include "campaign/StudentTemplete.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIServer.h"
#include "framework/ArchivesData_SO.h"
#include "tests/ui/GameShot.h"
#include "tests/ui/ScriptedNight.h"
#include "tests/ui/UiFixture.h"
#include "ui/CaptionWnd.h"
#include "ui/CustomWnd.h"
#include "ui/DetailWnd.h"
#include "ui/FrontWnd.h"
#include "ui/PlayWnd.h"
#include "ui/SelectDiffWnd.h"
#include "ui/WndRootTool.h"

namespace {

// The frame of a student who counts as rescued; one who comes has a white frame.
constexpr engine::Color kYellow{1, 0.92156863f, 0.015686275f, 1};

class Custom : public UiFixture {
protected:
    static CustomWnd& W() { return *CustomWnd::Instance(); }
    // The last student, at Count() - 1, is special: random picks and campaigns leave her out, so
    // many bounds below stop one short.
    static int Count() {
        return static_cast<int>(OutpostManager::Instance()->studentTemplete.size());
    }
    static void OpenSingle() { CustomWnd::WndState(true); }
    // The mode follows from the way in: the night selection's button opens a campaign, while
    // WndState(true) alone opens the single night.
    static void OpenCampaign() {
        SelectDiffWnd::WndState(true);
        WndRootTool::ClickButton(SelectDiffWnd::Instance()->B_Custom.get());
    }
    // Entries stand in roster order and are hidden rather than removed, so the index i means the
    // same student here, in Path and in Id throughout a campaign.
    static engine::Node* Entry(int i) { return W().layout.get()->Children()[i]; }
    // The entry's own image is the frame, enabled only while she is chosen. Her portrait is a
    // separate image on the first child.
    static bool Frame(int i) { return WndRootTool::GetImage(Entry(i))->enabled(); }
    static engine::Color FrameColor(int i) { return WndRootTool::GetImage(Entry(i))->color; }
    // Looks at the node's own flag, not at its parents; an empty reference counts as not shown.
    static bool Shown(const engine::NodeRef& r) { return r.get() && r.get()->activeSelf(); }
    static std::string Label(engine::Node* n) { return WndRootTool::GetText(n)->text(); }
    static std::string Label(const engine::NodeRef& r) { return Label(r.get()); }
    static engine::ui::Toggle& T(const engine::NodeRef& r) {
        return *r.get()->GetComponent<engine::ui::Toggle>();
    }
    // As the pointer does: refused while the toggle is not interactable.
    static void Flip(const engine::NodeRef& r) { T(r).OnPointerClick({}); }
    static void Click(int i) { WndRootTool::ClickButton(Entry(i)); }
    static void Click(const engine::NodeRef& r) { WndRootTool::ClickButton(r.get()); }
    // The two lists of a night use different keys: mainStudents holds paths such as
    // "Student/Velquin", rescueStudents holds identifiers such as "Pellard". Compare the first
    // with Path and the second with Id.
    static std::string Path(int i) { return CustomWnd::IndexToStu(i)->path; }
    static std::string Id(int i) { return CustomWnd::IndexToStu(i)->Identifier(); }
    // The save a new run finds: a custom campaign at `outpost`, the first two students come.
    static void SaveOfACustomCampaign(int outpost) {
        // Only the save is written. No night is composed, which is what makes the lineup of the
        // night count as lost when the campaign is continued.
        ArchivesData_SO& arch = *ArchivesData_SO::playArchive();
        arch.hasArchive = true;
        arch.outpostType = static_cast<int>(OutpostType::Custom);
        arch.outpost = outpost;
        arch.comeStudent = {Id(0), Id(1)};
    }
    // In the order of the night's list, which is the order of choosing when students are clicked.
    // The result is a copy, so a caller may change the lineup while looping over it.
    static std::vector<int> ComingIndices() {
        std::vector<int> out;
        for (const std::string& p : W().data->mainStudents) out.push_back(CustomWnd::StuToIndex(p));
        return out;
    }
};

TEST_F(Custom, OpeningSetsUpTheNightItsModeAsksFor) {
    struct Case {
        bool campaign;
        GameRoot::GameType type;
        float grey;
    };
    for (const Case c : {Case{false, GameRoot::GameType::Terror, 0.2f},
                         Case{true, GameRoot::GameType::Normal, 0.8f}}) {
        // Set before the window opens, because the portraits depend on it: the normal game shows
        // the students' other look, the terror game their base data.
        GameRoot::SetNowGameType(c.type);
        auto night = c.campaign ? OutpostManager::GetOutpost(OutpostType::Custom, 1)
                                : OutpostManager::CustomData();
        ASSERT_TRUE(night);
        // Leftovers in the night and in the window, so the checks below can tell a value that
        // opening resets from one that merely had its default.
        night->mainStudents = {"Student/Velquin"};
        night->rescueStudents = {"Pellard"};
        night->startPower = 90000;  // left by an earlier visit
        W().I_Time = 15;
        W().I_power = 6000;
        c.campaign ? OpenCampaign() : OpenSingle();
        // The same object, not an equal one: the window edits the night itself.
        EXPECT_EQ(W().data, night);
        EXPECT_TRUE(night->mainStudents.empty() && night->rescueStudents.empty());
        EXPECT_EQ(W().I_power, CustomWnd::kStartPower);
        EXPECT_EQ(W().I_Time, 15);  // the hour is kept for the run
        // What the window shows is what the night starts with.
        EXPECT_EQ(night->startPower, CustomWnd::kStartPower);
        EXPECT_EQ(night->startTime, 15);
        EXPECT_EQ(Label(W().T_havePower), "24000");
        // Hours run on past 12, so 15 reads as 15 - 12 = 3 AM.
        EXPECT_EQ(Label(W().T_startTime), "3 AM");
        EXPECT_EQ(Shown(W().T_title), c.campaign);
        if (c.campaign) {
            EXPECT_EQ(Label(W().T_title), "选择第1夜出场的学生:");
        }
        EXPECT_EQ(Label(WndRootTool::GetTrans(W().confirm.get(), "Text")),
                  c.campaign ? "继续" : "开始");
        EXPECT_FALSE(Shown(W().showRoot));
        EXPECT_EQ(WndManager::featureState, WndManager::FeatureState::Custom);
        EXPECT_FLOAT_EQ(WndRootTool::GetImage(W().node())->color.g, c.grey);
        for (int i = 0; i < Count(); ++i) {
            EXPECT_FALSE(Frame(i));
            // A campaign hides the last student; the single night offers the whole roster.
            EXPECT_EQ(Entry(i)->activeSelf(), !c.campaign || i < Count() - 1) << i;
            const auto t = CustomWnd::IndexToStu(i);
            const auto look = c.type == GameRoot::GameType::Normal ? t->ParallelData() : t->data;
            EXPECT_EQ(WndRootTool::GetImage(Entry(i)->Children()[0])->sprite(),
                      engine::ui::UIServer::Get().LoadSprite("Image/" + look->customIcon))
                << i;
        }
        // Closing the custom window does not close the night selection under it, so the test
        // closes both before the next mode.
        CustomWnd::WndState(false);
        EXPECT_EQ(WndManager::featureState, WndManager::FeatureState::Front);
        SelectDiffWnd::WndState(false);
    }
}

TEST_F(Custom, TheTitleOffersTheCustomNightOnceTheCampaignUnlocksIt) {
    FrontWnd* front = FrontWnd::Instance();
    // Locked first, then unlocked, so the button is there for the click after the loop. Finish is
    // called again each time because it is what brings the button in line with the save.
    for (bool unlocked : {false, true}) {
        ArchivesData_SO::playArchive()->allowCustom = unlocked;
        front->Finish();
        EXPECT_EQ(Shown(front->B_Custom), unlocked);
    }
    WndRootTool::ClickButton(front->B_Custom.get());
    ASSERT_TRUE(CustomWnd::State());
    EXPECT_FALSE(CustomWnd::Campaign());
    // The title edits the stand-alone custom night, not one of the campaign's.
    EXPECT_EQ(W().data, OutpostManager::CustomData());
    WndRootTool::ClickButton(WndRootTool::GetTrans(W().node(), "back"));
    EXPECT_FALSE(CustomWnd::State());
}

// A student is in one of the two lists or in neither, never in both. Each move is checked in the
// lists, in the frame and in the toggles, which all have to agree.
TEST_F(Custom, AClickChoosesAStudentAndTheTogglesMoveHerBetweenComingAndRescued) {
    OpenSingle();
    Click(0);
    ASSERT_TRUE(Shown(W().showRoot));
    const auto& shown = *CustomWnd::IndexToStu(0)->data;
    EXPECT_EQ(Label(W().showName), shown.name);
    EXPECT_EQ(Label(W().showText), CustomWnd::GradeText(shown));
    EXPECT_EQ(W().data->mainStudents, std::vector<std::string>{Path(0)});
    EXPECT_TRUE(Frame(0));
    EXPECT_EQ(FrameColor(0), engine::Color::white());
    EXPECT_TRUE(T(W().come).isOn());
    Click(0);  // a second click only shows her
    EXPECT_EQ(W().data->mainStudents, std::vector<std::string>{Path(0)});

    // Turning one toggle on turns the other off and moves her between the lists, from her path in
    // one to her identifier in the other.
    Flip(W().rescue);
    EXPECT_TRUE(W().data->mainStudents.empty());
    EXPECT_EQ(W().data->rescueStudents, std::vector<std::string>{Id(0)});
    EXPECT_EQ(FrameColor(0), kYellow);
    EXPECT_FALSE(T(W().come).isOn());
    Flip(W().come);
    EXPECT_EQ(W().data->mainStudents, std::vector<std::string>{Path(0)});
    EXPECT_TRUE(W().data->rescueStudents.empty());
    EXPECT_EQ(FrameColor(0), engine::Color::white());
    EXPECT_FALSE(T(W().rescue).isOn());
    // Turning off the toggle that is on takes her out of both lists, and her frame goes with her.
    Flip(W().come);
    EXPECT_TRUE(W().data->mainStudents.empty());
    EXPECT_FALSE(Frame(0));

    // Rescued, then shown again: the toggles follow her without changing the lists.
    Click(1);
    Flip(W().rescue);
    Click(2);
    Click(1);
    EXPECT_TRUE(T(W().rescue).isOn());
    EXPECT_FALSE(T(W().come).isOn());
    EXPECT_EQ(W().data->mainStudents, std::vector<std::string>{Path(2)});
    EXPECT_EQ(W().data->rescueStudents, std::vector<std::string>{Id(1)});
    // Alone, any number may come.
    for (int i = 3; i < 10; ++i) Click(i);
    // Student 2 and the seven from 3 to 9; the campaign's limit of five does not apply here.
    EXPECT_EQ(W().data->mainStudents.size(), 8u);
}

TEST_F(Custom, TheCampaignTakesFiveANightAndNeverANightWithNobody) {
    OpenCampaign();
    for (int i = 0; i < 5; ++i) Click(i);
    // The sixth click is refused: a tip appears, and neither the toggle nor the frame shows her as
    // chosen.
    Click(5);
    EXPECT_EQ(ComingIndices(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Label(W().T_Tip), "至多只能选择5个学生!");
    EXPECT_FALSE(T(W().come).isOn());
    EXPECT_FALSE(Frame(5));
    Flip(W().rescue);  // nobody counts as rescued in a campaign
    EXPECT_TRUE(W().data->rescueStudents.empty());

    Click(W().confirm);
    // Confirming moves the day on and points the window at the next night's object; the first
    // night keeps what was chosen for it.
    EXPECT_EQ(SelectDiffWnd::day, 2);
    EXPECT_EQ(W().data, OutpostManager::GetOutpost(OutpostType::Custom, 2));
    EXPECT_EQ(Label(W().T_title), "选择第2夜出场的学生:");
    EXPECT_EQ(Label(W().T_Tip), "");
    // The five of the first night are gone from the roster, while student 5, who was refused, is
    // still on offer.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Entry(i)->activeSelf(), i == 5) << i;
    Click(W().confirm);
    EXPECT_EQ(Label(W().T_Tip), "必须选择至少1个学生!");
    // A refused confirm leaves the day where it was.
    EXPECT_EQ(SelectDiffWnd::day, 2);
    EXPECT_EQ(OutpostManager::GetOutpost(OutpostType::Custom, 1)->mainStudents.size(), 5u);
    // Left midway: the confirmed night keeps its lineup, the one being composed has none.
    CustomWnd::WndState(false);
    // LineupLost tells a night confirmed in this run from one that was not, so the second night
    // counts as lost although the window was already open on it.
    EXPECT_FALSE(CustomWnd::LineupLost(*OutpostManager::GetOutpost(OutpostType::Custom, 1)));
    EXPECT_TRUE(CustomWnd::LineupLost(*OutpostManager::GetOutpost(OutpostType::Custom, 2)));
}

TEST_F(Custom, TheFourNightsKeepTheirLineupsHourAndPowerAndTheFourthOpensTheCampaign) {
    OpenCampaign();
    // One step up each: the hour goes from 12 to 13 and the power from 24000 to 30000. Both carry
    // over to the following nights until changed, so the step down on night 2 brings nights 2 to 4
    // back to 12 while night 1 keeps 13.
    Click(W().timeup);
    Click(W().up);
    for (int night = 1; night <= 3; ++night) {
        Click(night);
        if (night == 2) Click(W().timedown);
        Click(W().confirm);
    }
    // The label changes from "继续" to "开始" on the last night, where confirming starts the campaign.
    EXPECT_EQ(Label(WndRootTool::GetTrans(W().confirm.get(), "Text")), "开始");
    Click(W().confirm);  // nobody on the fourth night is allowed
    // The fourth confirm writes the campaign's type to the save, closes the night selection and
    // opens the starting caption.
    EXPECT_EQ(ArchivesData_SO::playArchive()->outpostType, static_cast<int>(OutpostType::Custom));
    ASSERT_TRUE(CaptionWnd::State());
    EXPECT_EQ(CaptionWnd::Instance()->type, CaptionEnum::Start);
    EXPECT_FALSE(SelectDiffWnd::State());
    struct Night {
        int day, hour, power;
        std::vector<std::string> students;
    };
    for (const Night& n : {Night{1, 13, 30000, {Path(1)}}, Night{2, 12, 30000, {Path(2)}},
                           Night{3, 12, 30000, {Path(3)}}, Night{4, 12, 30000, {}}}) {
        auto d = OutpostManager::GetOutpost(OutpostType::Custom, n.day);
        EXPECT_EQ(d->mainStudents, n.students) << n.day;
        EXPECT_EQ(d->startTime, n.hour) << n.day;
        EXPECT_EQ(d->startPower, n.power) << n.day;
        // The fourth night is empty and still not lost: what counts is that it was confirmed, not
        // that somebody was chosen.
        EXPECT_FALSE(CustomWnd::LineupLost(*d)) << n.day;
    }
}

TEST_F(Custom, ContinuingANightWhoseLineupWasLostChoosesItAgainAndStartsIt) {
    // As a new run finds the save of a custom campaign won up to its second night.
    SaveOfACustomCampaign(2);
    const auto night = OutpostManager::GetOutpost(OutpostType::Custom, 2);
    // The night's object exists in this run, but nobody composed it here. Continue therefore has
    // to open the window instead of starting the night.
    ASSERT_TRUE(CustomWnd::LineupLost(*night));
    FrontWnd::Instance()->Finish();
    Click(FrontWnd::Instance()->B_Continued);
    ASSERT_TRUE(CustomWnd::State());
    EXPECT_TRUE(CustomWnd::Campaign());
    EXPECT_EQ(W().data, night);
    EXPECT_TRUE(night->mainStudents.empty());  // not the authored lineup
    EXPECT_EQ(Label(W().T_title), "选择第2夜出场的学生:");
    EXPECT_EQ(Label(WndRootTool::GetTrans(W().confirm.get(), "Text")), "开始");
    // Hidden are the two students the save says have come, and the last one.
    for (int i = 0; i < Count(); ++i)
        EXPECT_EQ(Entry(i)->activeSelf(), i >= 2 && i < Count() - 1) << i;
    // Several seeds, so that a draw reaching a hidden student would have many chances to show.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random::Seed(seed);
        Click(W().random);
        for (int i : ComingIndices()) EXPECT_TRUE(i >= 2 && i < Count() - 1) << i;
    }
    // The pool of the draw is the roster less the two who came and the last.
    EXPECT_EQ(W().OptShow.size(), static_cast<size_t>(Count() - 3));
    // Empties the lineup left by the last draw, so that the confirm below meets a night with
    // nobody.
    for (int i : ComingIndices()) W().UnSelectStudent(i);
    Click(W().confirm);
    EXPECT_EQ(Label(W().T_Tip), "必须选择至少1个学生!");
    // A refused confirm must not make this the night to be played either.
    EXPECT_NE(OutpostManager::UseData(), night.get());

    Click(2);
    Click(3);
    Click(W().confirm);
    // The confirmed night becomes the one in play, again as the same object.
    EXPECT_EQ(OutpostManager::UseData(), night.get());
    EXPECT_EQ(night->mainStudents, (std::vector<std::string>{Path(2), Path(3)}));
    EXPECT_FALSE(CustomWnd::LineupLost(*night));
    Seconds(0.5f);  // the map is there: the window closes, and the title's custom night is alone
    EXPECT_FALSE(CustomWnd::State());
    EXPECT_FALSE(CustomWnd::Campaign());
    // The day counter and the campaign mode are static, so they have to be back at their start, or
    // the next custom night from the title would open as a campaign.
    EXPECT_EQ(SelectDiffWnd::day, 1);
}

TEST_F(Custom, ReplayingANightWhoseLineupWasLostChoosesItAgainFromTheWholeRoster) {
    // All four composed nights are won, so the replay menu can offer them.
    SaveOfACustomCampaign(5);
    FrontWnd* front = FrontWnd::Instance();
    front->Finish();
    Click(front->B_Reminisc);
    // Children are counted from zero, so this is the second night.
    engine::Node* replayTwo = front->lay2.get()->Children()[1];
    WndRootTool::ClickButton(replayTwo);
    ASSERT_TRUE(CustomWnd::State());
    EXPECT_EQ(Label(W().T_title), "选择第2夜出场的学生:");
    EXPECT_TRUE(Entry(0)->activeSelf());  // she may have come on this very night
    // Turning back leaves the replay menu as it was.
    WndRootTool::ClickButton(WndRootTool::GetTrans(W().node(), "back"));
    EXPECT_FALSE(CustomWnd::State());
    EXPECT_TRUE(Shown(front->lay2));
    // The same button has to work again after turning back.
    WndRootTool::ClickButton(replayTwo);
    Click(0);
    Click(W().confirm);
    EXPECT_EQ(OutpostManager::UseData(), OutpostManager::GetOutpost(OutpostType::Custom, 2).get());
    // Marks the night as a replay rather than as the campaign's next step.
    EXPECT_TRUE(OutpostManager::isreminisc);
    Seconds(0.5f);
    EXPECT_FALSE(FrontWnd::State());
}

TEST_F(Custom, PowerAndHourMoveInStepsAndStopAtTheirLimits) {
    struct Case {
        const char* button;
        int clicks;
        int power, hour;
        const char* powerText;
        const char* hourText;
    };
    // Power moves in steps of 6000 from 24000 and stays within 0 and 96000: 20 steps up would
    // reach 144000. The hour moves by one from 12 and stays within 7 and 17, so nine steps either
    // way stop at the limit.
    const Case cases[] = {
        {"up", 1, 30000, 12, "30000", "12 PM"},       {"up", 20, 96000, 12, "96000", "12 PM"},
        {"down", 3, 6000, 12, "6000", "12 PM"},       {"down", 20, 0, 12, "0", "12 PM"},
        {"timeup", 1, 24000, 13, "24000", "1 AM"},    {"timeup", 9, 24000, 17, "24000", "5 AM"},
        {"timedown", 2, 24000, 10, "24000", "10 PM"}, {"timedown", 9, 24000, 7, "24000", "7 PM"},
    };
    for (const Case& c : cases) {
        // Opening resets the power but keeps the hour, so the hour of the previous case has to be
        // put back by hand.
        W().I_Time = 12;
        OpenSingle();
        engine::Node* b = WndRootTool::GetTrans(W().node(), c.button);
        for (int i = 0; i < c.clicks; ++i) WndRootTool::ClickButton(b);
        EXPECT_EQ(W().I_power, c.power) << c.button << c.clicks;
        EXPECT_EQ(W().data->startPower, c.power) << c.button << c.clicks;
        EXPECT_EQ(W().I_Time, c.hour) << c.button << c.clicks;
        EXPECT_EQ(W().data->startTime, c.hour) << c.button << c.clicks;
        EXPECT_EQ(Label(W().T_havePower), c.powerText) << c.button << c.clicks;
        EXPECT_EQ(Label(W().T_startTime), c.hourText) << c.button << c.clicks;
        CustomWnd::WndState(false);
    }
}

TEST_F(Custom, RandomPicksAloneDrawUpToHalfTheRosterButNeverTheLast) {
    OpenSingle();
    // One student rescued and one coming before the first draw. A draw replaces both lists, so
    // neither may survive by habit; student 7 stays the one shown.
    Click(4);
    Flip(W().rescue);
    Click(7);
    std::set<int> sizes;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::Seed(seed);
        Click(W().random);
        const std::vector<int> picks = ComingIndices();
        sizes.insert(static_cast<int>(picks.size()));
        EXPECT_TRUE(W().data->rescueStudents.empty());
        // A set drops repeats, so equal sizes mean that nobody was drawn twice.
        EXPECT_EQ(std::set<int>(picks.begin(), picks.end()).size(), picks.size());
        for (int i = 0; i < Count(); ++i) {
            const bool picked = std::find(picks.begin(), picks.end(), i) != picks.end();
            EXPECT_EQ(Frame(i), picked) << i;
            if (i == Count() - 1) {
                EXPECT_FALSE(picked);
            }
        }
        // The shown student's toggle says whether the draw took her.
        EXPECT_EQ(T(W().come).isOn(), std::find(picks.begin(), picks.end(), 7) != picks.end());
    }
    // The smallest draw is one student and the largest one short of half: a roster of 20 would
    // give 1 to 9. The seeds are fixed, so the sizes met are the same on every run.
    EXPECT_EQ(*sizes.begin(), 1);
    EXPECT_EQ(*sizes.rbegin(), Count() / 2 - 1);
}

TEST_F(Custom, RandomPicksInTheCampaignSkipEarlierNightsAndFindNobodyWhenAllAreUsed) {
    OpenCampaign();
    for (int i = 0; i < 5; ++i) Click(i);
    Click(W().confirm);
    std::set<int> sizes;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::Seed(seed);
        Click(W().random);
        const std::vector<int> picks = ComingIndices();
        sizes.insert(static_cast<int>(picks.size()));
        for (int i : picks) EXPECT_TRUE(i >= 5 && i < Count() - 1) << i;
        // The pool is the roster less the five of the first night and the last student.
        EXPECT_EQ(W().OptShow.size(), static_cast<size_t>(Count() - 6));
    }
    // A draw stays below the five that may be chosen by hand.
    EXPECT_EQ(sizes, (std::set<int>{1, 2, 3, 4}));
    // Every student below the last has had her night.
    for (int i = 5; i < Count() - 1; ++i) W().SelectStudent(i);
    Click(W().confirm);
    ASSERT_EQ(SelectDiffWnd::day, 3);
    // With an empty pool the draw has to leave the lineup empty rather than fail or take a student
    // again.
    Click(W().random);
    EXPECT_TRUE(W().OptShow.empty());
    EXPECT_TRUE(W().data->mainStudents.empty());
}

TEST(CustomTime, TheStartHourReadsAsTheNightClockDoes) {
    // The hour counts on past 12 instead of wrapping: 12 still reads as PM, and from 13 on 12 is
    // taken off and it reads as AM.
    const std::pair<int, const char*> cases[] = {
        {7, "7 PM"}, {11, "11 PM"}, {12, "12 PM"}, {13, "1 AM"}, {17, "5 AM"}};
    for (const auto& [hour, text] : cases) EXPECT_EQ(CustomWnd::TimeText(hour), text) << hour;
}

TEST(CustomDetail, TheGradeLinesAndTheGuideRowReadTheStudentsData) {
    auto attr = std::make_shared<UnitAttrData_SO>();
    // The six ranks all differ, so a line that read the wrong field would show the wrong letter.
    attr->E_physical = Rank::D;
    attr->E_physicalMax = Rank::SS;
    attr->E_ignoble = Rank::A;
    attr->E_mysterious = Rank::EX;
    attr->E_speed = Rank::E;
    attr->E_attackSpeed = Rank::S;
    attr->ShowSkill = "技能";
    attr->ShowPurifer = "拯救";
    attr->ShowReWard = "奖励";
    attr->ShowOther = "其他";
    UnitData_SO d;
    d.name = "某人";
    // The student shares this object rather than holding a copy, so the changes made to attr in
    // the loop below reach RowTexts.
    d.AttrCfg = attr;
    EXPECT_EQ(CustomWnd::GradeText(d), "初动：D\n体力：SS\n卑力：A\n神秘：EX\n速度：E\n攻击：S");
    struct Case {
        StuTerrorEnum terror;
        std::vector<std::string> items;
        const char* weakness;
        const char* noThreat;
    };
    const Case cases[] = {{StuTerrorEnum::Flash, {}, "闪光", ""},
                          {StuTerrorEnum::Noise, {"水"}, "噪音", "水"},
                          {StuTerrorEnum::Cold, {"水", "咖啡"}, "寒冷", "水/n 咖啡"},
                          {StuTerrorEnum::Monitor, {"a", "b", "c"}, "监控", "a/n b/n c"},
                          {StuTerrorEnum::NotHave, {}, "没有弱点", ""}};
    for (const Case& c : cases) {
        attr->terrorType = c.terror;
        attr->ShowNoThreatProp = c.items;
        EXPECT_EQ(DetailWnd::RowTexts(d),
                  (std::vector<std::string>{d.name, c.weakness, c.noThreat, "技能", "拯救", "奖励",
                                            "其他"}))
            << c.weakness;
    }
}

// Adds no helpers; it gives the tests of the detail table and of the authored data a suite of
// their own.
class Guide : public UiFixture {};

TEST_F(Guide, TheDetailTableHasARowForEveryStudentFromHerOtherLook) {
    DetailWnd* w = DetailWnd::Instance();
    ASSERT_TRUE(w);
    const auto& roster = OutpostManager::Instance()->studentTemplete;
    // Fatal, because the loop pairs row i with student i.
    ASSERT_EQ(w->layout.get()->Children().size(), roster.size());
    for (size_t i = 0; i < roster.size(); ++i) {
        engine::Node* row = w->layout.get()->Children()[i];
        EXPECT_EQ(row->GetName(), roster[i]->Identifier());
        // The expected texts come from RowTexts, whose own content is tested above; what is
        // checked here is that each label of the row shows its text.
        const auto texts = DetailWnd::RowTexts(*roster[i]->ParallelData());
        EXPECT_FALSE(texts[3].empty()) << row->GetName();  // every student has a guide
        for (int k = 0; k < DetailWnd::kLabels; ++k)
            EXPECT_EQ(WndRootTool::GetText(row->Children()[k])->text(), texts[k]) << i << " " << k;
    }
}

TEST_F(Guide, TheCustomNightsAndTheRosterTheWindowKeysOnAreAuthored) {
    const auto single = OutpostManager::CustomData();
    ASSERT_TRUE(single);
    EXPECT_EQ(single->type, OutpostType::Custom);
    EXPECT_EQ(single->day, OutpostManager::kCustomDay);
    // Four nights to compose and the fifth that closes the campaign.
    for (int day = 1; day <= CustomWnd::kCampaignNights + 1; ++day)
        EXPECT_TRUE(OutpostManager::GetOutpost(OutpostType::Custom, day)) << day;
    const auto& roster = OutpostManager::Instance()->studentTemplete;
    // Fatal, because back() below needs a roster that is not empty.
    ASSERT_GT(roster.size(), 2u);
    // The last, left out of random picks and campaigns, is the boss.
    EXPECT_TRUE(roster.back()->data->HasFlag(StuFlagEnum::Boss));
    // The window leaves out whoever stands last and does not look for the flag, so a boss anywhere
    // else in the roster would be drawn and offered in campaigns.
    for (const auto& t : roster)
        EXPECT_FALSE(t->data->HasFlag(StuFlagEnum::Boss) && t != roster.back()) << t->path;
    // The lineups a campaign night started from the command line plays: ones the window allows.
    std::set<std::string> used;
    // One set for all the nights: insert reports false in second when a student was already on an
    // earlier night, which the window would not allow either.
    for (int day = 1; day <= CustomWnd::kCampaignNights; ++day) {
        const auto& lineup = OutpostManager::GetOutpost(OutpostType::Custom, day)->mainStudents;
        EXPECT_FALSE(lineup.empty()) << day;
        EXPECT_LE(lineup.size(), static_cast<size_t>(CustomWnd::kMaxCampaignStudents)) << day;
        for (const std::string& p : lineup) {
            const int i = CustomWnd::StuToIndex(p);
            // Rejects a path that is not in the roster as well as the last student.
            EXPECT_TRUE(i >= 0 && i < static_cast<int>(roster.size()) - 1) << p;
            EXPECT_TRUE(used.insert(p).second) << p << " comes to two nights";
        }
    }
    EXPECT_TRUE(engine::Resources::Exists(CustomWnd::Instance()->Temp));
    EXPECT_TRUE(engine::Resources::Exists(DetailWnd::Instance()->temp));
}

TEST_F(Guide, ThePlayScreenNamesTheCustomNight) {
    // The night has to be set before the play screen opens, since the screen takes its name from
    // it.
    OutpostManager::SetOutpost(OutpostManager::CustomData(), false);
    PlayWnd::Open();
    EXPECT_EQ(PlayWnd::Instance()->TypeText, "自定义夜");
}

// From the title of a save whose campaign is done, so the title offers the custom night.
class CustomRun : public ScriptedNight {
protected:
    // A night started at 5 AM: its hour, the dawn and the campaign's step to the next night.
    static constexpr float kNightOneWon = 125;
    void RunFromTitle(const std::string& script, float seconds) {
        // The stream is a temporary, so the save is written and closed at the end of this
        // statement, before Run starts the game on it.
        std::ofstream(dir / "Wendry2Archives.json")
            << R"({"hasArchive": true, "allowCustom": true, "outpost": 5, "gameType": 1})";
        Run(script, seconds, "");
        // The first error is only read when the check fails, and then there is one.
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
    // From the title into the night selection's custom campaign: each night's students clicked
    // in the roster, the first night's hour raised `later` times, and the opening caption skipped.
    static std::string CampaignScript(const std::vector<std::vector<std::string>>& nights,
                                      int later = 0) {
        // The two opening clicks have fixed times; the clicks after them follow 0.1 s apart from
        // second 2.
        std::string script = R"({"at": 1.5, "click": "FrontWnd/lay1/B_NewGame"})"
                             "\n"
                             R"({"at": 1.7, "click": "SelectDiffWnd/panel/B_Custom"})"
                             "\n";
        float at = 2.0f;
        auto click = [&](const std::string& path) {
            script += R"({"at": )" + std::to_string(at) + R"(, "click": ")" + path + "\"}\n";
            at += 0.1f;
        };
        for (size_t night = 0; night < nights.size(); ++night) {
            for (const std::string& id : nights[night]) click("CustomWnd/roster/layout/" + id);
            // Only the first night raises the hour, as the later ones take it over.
            for (int i = 0; night == 0 && i < later; ++i) click("CustomWnd/timeup");
            click("CustomWnd/confirm");
        }
        // Leaves the caption time to open before it is skipped. With lineups of two, one, one and
        // nobody there are eight clicks from 2.0, so the last confirm is at 2.7 and the skip at
        // 3.5.
        at += 0.7f;
        click("CaptionWnd/skip");
        return script;
    }
    // The custom night of that day runs with exactly these students.
    void ExpectNight(const engine::Json& state, int day, const std::vector<std::string>& ids) {
        // The play screen has to be the only window, which also shows that the ones used for
        // composing have closed.
        EXPECT_EQ(Windows(state), std::vector<std::string>{"PlayWnd"});
        EXPECT_EQ(state.find("night")->find("type")->asString(), "Custom");
        EXPECT_EQ(state.find("night")->find("day")->asInt(), day);
        std::vector<std::string> came;
        for (const engine::Json& s : state.find("students")->items())
            came.push_back(s.find("id")->asString());
        // Only the students found are sorted, so callers have to pass ids in alphabetical order.
        std::sort(came.begin(), came.end());
        EXPECT_EQ(came, ids);
    }
};

TEST_F(CustomRun, TheTitlesCustomButtonComposesANightAndStartsIt) {
    // Pellard is clicked last, so she is the one shown when the rescue toggle is clicked.
    RunFromTitle(R"({"at": 1.5, "click": "FrontWnd/lay1/B_Custom"}
{"at": 2.0, "click": "CustomWnd/roster/layout/Velquin"}
{"at": 2.2, "click": "CustomWnd/roster/layout/Orsine"}
{"at": 2.4, "click": "CustomWnd/roster/layout/Pellard"}
{"at": 2.6, "click": "CustomWnd/showRoot/rescue"}
{"at": 2.8, "click": "CustomWnd/timeup"}
{"at": 3.0, "click": "CustomWnd/up"}
{"at": 3.2, "click": "CustomWnd/confirm"}
)",
                 9);
    EXPECT_EQ(Windows(At(2)), (std::vector<std::string>{"FrontWnd", "CustomWnd"}));
    // Pellard counts as rescued and stays away.
    ExpectNight(At(8), OutpostManager::kCustomDay, {"Orsine", "Velquin"});
    EXPECT_EQ(At(8).find("hour24")->asInt(), 13);
    // The night started with 30000 and has been using power for a few seconds, so only a lower
    // bound is checked.
    EXPECT_GT(At(8).find("power")->asFloat(), 29000);
}

TEST_F(CustomRun, TheSelectionsCustomButtonComposesACampaignThatStartsWithItsFirstNight) {
    RunFromTitle(CampaignScript({{"Vetch", "Quillet"}, {"Tavrin"}, {"Cressel"}, {}}), 7);
    // Second 3 lies between the last confirm and the skip, so the caption is open above windows
    // that have not closed yet.
    EXPECT_EQ(Windows(At(3)), (std::vector<std::string>{"FrontWnd", "CustomWnd", "CaptionWnd"}));
    ExpectNight(At(6), 1, {"Quillet", "Vetch"});
}

TEST_F(CustomRun, ACampaignContinuedInANewRunChoosesTheLostLineupOfItsNight) {
    // Night 1 starts at 5 AM, so it is won and saved before the run ends.
    RunFromTitle(CampaignScript({{"Pellard"}, {"Tavrin"}, {"Cressel"}, {}}, 5), kNightOneWon);
    ExpectNight(At(8), 1, {"Pellard"});
    const engine::Json& saved = *states.back().find("campaign");
    // The save already names the next night, and lists only Pellard: the students chosen for
    // nights not yet played are not in it.
    EXPECT_EQ(saved.find("outpost")->asInt(), 2);
    ASSERT_EQ(saved.find("come")->size(), 1u);
    EXPECT_EQ(saved.find("come")->items()[0].asString(), "Pellard");

    // The second run finds the save but not the lineups composed in the first. Tavrin, chosen
    // there for night 2, is forgotten, and the night is chosen afresh.
    Run(R"({"at": 1.5, "click": "FrontWnd/lay1/B_Continued"}
{"at": 2.0, "click": "CustomWnd/roster/layout/Orsine"}
{"at": 2.1, "click": "CustomWnd/roster/layout/Velquin"}
{"at": 2.5, "click": "CustomWnd/confirm"}
)",
        7, "");
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(Windows(At(2)), (std::vector<std::string>{"FrontWnd", "CustomWnd"}));
    ExpectNight(At(6), 2, {"Orsine", "Velquin"});
}

TEST_F(CustomRun, ACampaignNightFromTheCommandLinePlaysItsAuthoredLineup) {
    Run("", 3, "Custom:2");
    // The expected lineup is read from the night's own data file, so the test still holds when
    // that file is changed.
    std::ifstream file(std::string(WENDRY_DATA_DIR) + "/GameData/Outpost/Custom_2.json");
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    engine::Json night;
    std::string error;
    ASSERT_TRUE(engine::Json::Parse(text, night, error)) << error;
    std::vector<std::string> authored;
    for (const engine::Json& p : night.find("mainStudents")->items())
        authored.push_back(OutpostManager::IdentifierOf(p.asString()));
    std::sort(authored.begin(), authored.end());
    // Without this an empty list would match a night in which nobody came.
    ASSERT_FALSE(authored.empty());
    ExpectNight(At(2), 2, authored);
}

// These take a pixel's red, green and blue. The limits leave room for blended edges, and Light and
// Yellow cannot both match, since one needs blue above 200 and the other below 100.
bool Light(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }
bool Yellow(int r, int g, int b) { return r > 200 && g > 170 && b < 100; }
bool Red(int r, int g, int b) { return r > 150 && g < 80 && b < 80; }

TEST(CustomScreenShot, TheWindowShowsTheRosterTheChoiceAndTheDetailPanel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const std::filesystem::path tmp = std::filesystem::temp_directory_path();
    const std::string pid = std::to_string(::getpid());
    // The process id keeps test processes running side by side from using the same script.
    const std::filesystem::path script = tmp / ("wendry_custom_" + pid + ".jsonl");
    // The shot's save is fresh: the night selection's custom button opens the window.
    Shot shot;
    std::ofstream(script) << R"({"at": 1.5, "click": "FrontWnd/lay1/B_NewGame"}
{"at": 1.7, "click": "SelectDiffWnd/panel/B_Custom"}
{"at": 2.0, "click": "CustomWnd/roster/layout/Velquin"}
{"at": 2.2, "click": "CustomWnd/roster/layout/Pellard"}
)";
    ASSERT_TRUE(TakeShot("--seconds 3 --script " + script.string(), shot));
    std::filesystem::remove(script);
    // Each check gives an area by its left, top, right and bottom edge as fractions of the
    // picture, and the share of it that must match the colour. The three roster entries lie side
    // by side: a frame has to lift a chosen one above 0.12, while the one not chosen stays below
    // 0.05.
    EXPECT_GT(shot.Share(0.02f, 0.03f, 0.15f, 0.1f, Red), 0.05);       // the header
    EXPECT_GT(shot.Share(0.04f, 0.215f, 0.3f, 0.262f, Light), 0.03);   // which night is composed
    EXPECT_GT(shot.Share(0.035f, 0.265f, 0.12f, 0.41f, Light), 0.12);  // Velquin's white frame
    EXPECT_GT(shot.Share(0.125f, 0.265f, 0.21f, 0.41f, Light), 0.12);  // and Pellard's
    EXPECT_LT(shot.Share(0.21f, 0.265f, 0.3f, 0.41f, Light), 0.05);    // Orsine is not chosen
    EXPECT_GT(shot.Share(0.82f, 0.24f, 0.97f, 0.3f, Light), 0.03);     // the shown name
    EXPECT_GT(shot.Share(0.7f, 0.46f, 0.8f, 0.66f, Light), 0.03);      // the grade lines
    EXPECT_GT(shot.Share(0.71f, 0.71f, 0.73f, 0.74f, Yellow), 0.5);    // "come" is on
    EXPECT_GT(shot.Share(0.03f, 0.87f, 0.6f, 0.92f, Light), 0.02);     // hour, power and random
}

}  // namespace
