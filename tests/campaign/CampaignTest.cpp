#include <algorithm>

#include "engine/render/Camera.h"
#include "map/MapRoot.h"
#include "tests/campaign/CampaignFixture.h"
#include "ui/CustomWnd.h"
#include "ui/SelectDiffWnd.h"
#include "ui/WndManager.h"

// Whole nights on the authored building: each is cut short by jumping its clock to the end.
class CampaignTest : public CampaignFixture {
protected:
    // Plays the running night to its win and the campaign step 11 seconds later.
    static void WinNight() {
        PlayWnd::JumpToEnd();
        for (int i = 0; i < 120 && !PlayWnd::alreadyEnd; ++i) Frames(1);
        ASSERT_TRUE(PlayWnd::alreadyEnd);
        Seconds(11.1f);
    }
    static int Day() { return OutpostManager::UseData()->day; }
};

TEST_F(CampaignTest, WinsLeadNightByNightToTheEndingAndTheTitle) {
    std::string error;
    ASSERT_TRUE(NightLauncher::Start("Basic:1", error)) << error;
    ASSERT_TRUE(NightRunning());
    for (int day = 1; day < 5; ++day) {
        SCOPED_TRACE(day);
        OutpostManager::nowNightStudents = {"Student/Night" + std::to_string(day)};
        WinNight();
        // The next night runs with its own clock and power; the old screen drains nothing.
        ASSERT_TRUE(NightRunning());
        EXPECT_EQ(Day(), day + 1);
        EXPECT_EQ(Arch().outpost, day + 1);
        const auto next = OutpostManager::GetOutpost(OutpostType::Basic, day + 1);
        EXPECT_NEAR(PlayWnd::Instance()->RemainPower, next->startPower, 50);
        EXPECT_EQ(PlayWnd::Hour24(), next->startTime);
        EXPECT_EQ(Arch().comeStudent.back(), "Night" + std::to_string(day));
        auto saved = Saved();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->outpost, day + 1);
        EXPECT_EQ(saved->comeStudent, Arch().comeStudent);
        // The screen shows the new map's player view, not the one that went with the old map.
        ASSERT_NE(MapRoot::PlayerCamera(), nullptr);
        EXPECT_EQ(engine::Camera::main(), MapRoot::PlayerCamera());
    }
    EXPECT_EQ(Arch().comeStudent.size(), 4u);
    EXPECT_TRUE(captions.shown.empty());

    WinNight();
    EXPECT_EQ(Arch().outpost, 5);
    EXPECT_TRUE(Arch().allowCustom);
    EXPECT_EQ(Arch().gameType, static_cast<int>(GameRoot::GameType::Normal));
    EXPECT_EQ(Arch().gameEnd, std::vector<int>{static_cast<int>(CaptionEnum::NE)});
    EXPECT_EQ(captions.shown, std::vector<CaptionEnum>{CaptionEnum::NE});
    EXPECT_EQ(NightLauncher::CampaignTrace().find("endings")->size(), 1u);
    ASSERT_TRUE(Saved());
    EXPECT_EQ(Saved()->gameEnd, Arch().gameEnd);
    EXPECT_TRUE(Saved()->allowCustom);
    EXPECT_EQ(Arch().comeStudent.size(), 4u);  // the fifth night records nobody
    Frames(2);
    EXPECT_EQ(GameRoot::GameState(), GameRoot::WindowState::Select);
    EXPECT_FALSE(PlayWnd::State());
    EXPECT_EQ(ActiveScene(), "GameRoot_Empty");
}

TEST_F(CampaignTest, TheTeachingNightLeadsToNightOneOfTheChosenKind) {
    // As a new game of that kind begins: saved on the teaching night.
    Arch().outpostType = static_cast<int>(OutpostType::Extra1);
    Arch().outpost = 0;
    ArchivesData_SO::Save();
    WndManager::LoadScene(OutpostManager::GetOutpost(OutpostType::Basic, 0), false);
    ASSERT_TRUE(NightRunning());
    WinNight();
    ASSERT_TRUE(NightRunning());
    EXPECT_EQ(OutpostManager::UseData()->type, OutpostType::Extra1);
    EXPECT_EQ(Day(), 1);
    EXPECT_EQ(Arch().outpost, 1);
    EXPECT_EQ(Saved()->outpost, 0);  // the teaching night's win is kept in memory only
}

TEST_F(CampaignTest, AWonReplayRecordsItsStudentsAndReturnsToTheTitle) {
    Arch().outpost = 5;
    WndManager::LoadScene(OutpostManager::GetOutpost(2), true);
    ASSERT_TRUE(NightRunning());
    OutpostManager::nowNightStudents = {"Student/Quillet", "Student/Osmeth"};
    OutpostManager::nowNightReminiscStudents = {"Student/Osmeth"};
    OutpostManager::reminiscRescueStudent = {"Quillet"};
    WinNight();
    EXPECT_EQ(Arch().outpost, 5);
    EXPECT_TRUE(Arch().rescueStudent.empty());  // a won replay gives nothing back
    EXPECT_EQ(Arch().comeStudent, (std::vector<std::string>{"Quillet", "Osmeth"}));
    EXPECT_EQ(Arch().reminiscStudent.TryGet(2, {}), std::vector<std::string>{"Osmeth"});
    Frames(2);
    EXPECT_EQ(ActiveScene(), "GameRoot_Empty");
    EXPECT_EQ(GameRoot::GameState(), GameRoot::WindowState::Select);
}

TEST_F(CampaignTest, AReplayLeftForTheTitleGivesItsRecordBack) {
    using Names = std::vector<std::string>;
    Arch().outpost = 5;
    Arch().difficulty = 1;
    WndManager::LoadScene(OutpostManager::GetOutpost(2), true);
    ASSERT_TRUE(NightRunning());
    // Tonight's students came, one was rescued and one died before the replay took them out.
    OutpostManager::nowNightStudents = {"Student/Quillet", "Student/Osmeth"};
    Arch().comeStudent = {"Quillet", "Osmeth", "Lindow"};
    Arch().rescueStudent = {"Quillet", "Lindow"};
    Arch().deathStudent = {"Osmeth"};
    OutpostManager::ForgetReplayedStudents();
    ArchivesData_SO::Save();  // a settings change mid-replay saves the shortened record
    ASSERT_EQ(Saved()->rescueStudent, Names{"Lindow"});

    WndManager::Tofront();
    auto sorted = [](Names v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(Arch().comeStudent), (Names{"Lindow", "Osmeth", "Quillet"}));
    EXPECT_EQ(sorted(Arch().rescueStudent), (Names{"Lindow", "Quillet"}));
    EXPECT_EQ(Arch().deathStudent, Names{"Osmeth"});
    ASSERT_TRUE(Saved());
    EXPECT_EQ(Saved()->rescueStudent, Arch().rescueStudent);
    EXPECT_EQ(Saved()->deathStudent, Arch().deathStudent);
    // Given back once: a second return to the title changes nothing.
    WndManager::Tofront();
    EXPECT_EQ(sorted(Arch().rescueStudent), (Names{"Lindow", "Quillet"}));
}

TEST_F(CampaignTest, TheCustomNightReturnsToTheTitleWithoutARecord) {
    WndManager::LoadScene(OutpostManager::GetOutpost(OutpostType::Custom, 6), false);
    ASSERT_TRUE(NightRunning());
    OutpostManager::nowNightStudents = {"Student/Velquin"};
    WinNight();
    EXPECT_TRUE(Arch().comeStudent.empty());
    EXPECT_TRUE(captions.shown.empty());
    Frames(2);
    EXPECT_EQ(ActiveScene(), "GameRoot_Empty");
}

TEST_F(CampaignTest, AWonCustomNightWhoseNextLineupWasLostChoosesItOnTheTitle) {
    // Continued in a new run: night 1's lineup chosen again, night 2's lost with the old run.
    Arch().outpostType = static_cast<int>(OutpostType::Custom);
    Arch().outpost = 1;
    auto first = OutpostManager::GetOutpost(OutpostType::Custom, 1);
    first->lineupChosen = true;
    WndManager::LoadScene(first, false);
    ASSERT_TRUE(NightRunning());
    OutpostManager::nowNightStudents = {"Student/Velquin"};
    WinNight();
    Frames(2);
    EXPECT_EQ(ActiveScene(), "GameRoot_Empty");
    EXPECT_TRUE(WndManager::IsOpen("FrontWnd"));
    ASSERT_TRUE(CustomWnd::State());
    EXPECT_TRUE(CustomWnd::Campaign());
    EXPECT_EQ(SelectDiffWnd::day, 2);
    EXPECT_EQ(CustomWnd::Instance()->data, OutpostManager::GetOutpost(OutpostType::Custom, 2));
    EXPECT_EQ(Saved()->outpost, 2);
    EXPECT_EQ(Saved()->comeStudent, std::vector<std::string>{"Velquin"});
    // Nights whose lineups this run chose go on as before.
    CustomWnd::WndState(false);
    auto second = OutpostManager::GetOutpost(OutpostType::Custom, 2);
    second->lineupChosen = true;
    OutpostManager::GetOutpost(OutpostType::Custom, 3)->lineupChosen = true;
    WndManager::LoadScene(second, false);
    ASSERT_TRUE(NightRunning());
    WinNight();
    ASSERT_TRUE(NightRunning());
    EXPECT_EQ(Day(), 3);
    EXPECT_FALSE(CustomWnd::State());
}

TEST_F(CampaignTest, ALossRecordsAtOnceAndReturnsToTheTitle) {
    Arch().difficulty = 1;
    std::string error;
    ASSERT_TRUE(NightLauncher::Start("Basic:3", error)) << error;
    ASSERT_TRUE(NightRunning());
    OutpostManager::nowNightStudents = {"Student/Garnith"};
    Arch().rescueStudent = {"Garnith", "Brackle"};
    PlayWnd::Lose();
    EXPECT_EQ(Arch().rescueStudent, std::vector<std::string>{"Brackle"});
    ASSERT_TRUE(Saved());  // at once
    EXPECT_EQ(Saved()->rescueStudent, Arch().rescueStudent);
    Seconds(5.1f);
    Frames(2);
    EXPECT_EQ(ActiveScene(), "GameRoot_Empty");
    EXPECT_EQ(Arch().outpost, 1);
    EXPECT_TRUE(Arch().comeStudent.empty());
}

TEST_F(CampaignTest, WithNoNightToGoOnWithTheWinReturnsToTheTitle) {
    // A new player whose teaching night was never saved continues with the teaching night.
    Arch().outpostType = static_cast<int>(OutpostType::Challeng);
    Arch().outpost = 0;
    EXPECT_EQ(OutpostManager::GetOutpost(), OutpostManager::GetOutpost(OutpostType::Basic, 0));

    std::string error;
    ASSERT_TRUE(NightLauncher::Start("Challeng:1", error)) << error;
    ASSERT_TRUE(NightRunning());
    Arch().outpostType = 7;  // an edited save names a kind nobody authored
    WinNight();
    EXPECT_TRUE(engine::Log::Contains("没有可以继续的夜晚", engine::LogLevel::Error));
    EXPECT_EQ(Arch().outpost, 2);
    Frames(2);
    EXPECT_EQ(ActiveScene(), "GameRoot_Empty");
    EXPECT_EQ(GameRoot::GameState(), GameRoot::WindowState::Select);
}

TEST_F(CampaignTest, ALostReplayGivesTonightsStudentsTheirRecordBack) {
    const auto night = OutpostManager::GetOutpost(OutpostType::Basic, 2);
    ASSERT_FALSE(night->candidateStudents.empty());
    const std::string drawn = OutpostManager::IdentifierOf(night->candidateStudents.front());
    Arch().outpost = 5;
    Arch().difficulty = 1;
    Arch().reminiscStudent.TrySet(2, {drawn});
    Arch().comeStudent = {drawn, "Brackle"};
    Arch().rescueStudent = {drawn, "Brackle"};
    WndManager::LoadScene(night, true);
    ASSERT_TRUE(NightRunning());
    // She comes again, met as if for the first time.
    EXPECT_EQ(OutpostManager::nowNightReminiscStudents,
              std::vector<std::string>{"Student/" + drawn});
    EXPECT_EQ(Arch().rescueStudent, std::vector<std::string>{"Brackle"});
    EXPECT_EQ(Arch().comeStudent, std::vector<std::string>{"Brackle"});
    PlayWnd::Lose();
    EXPECT_EQ(Arch().rescueStudent, (std::vector<std::string>{"Brackle", drawn}));
    EXPECT_EQ(std::count(Arch().comeStudent.begin(), Arch().comeStudent.end(), drawn), 1);
}
