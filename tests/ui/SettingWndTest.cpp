#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioServer.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "framework/ArchivesData_SO.h"
#include "framework/EventManager.h"
#include "framework/GameRoot.h"
#include "tests/framework/SaveFolder.h"
#include "tests/ui/ScriptedNight.h"
#include "tests/ui/UiFixture.h"
#include "touch/AndroidInput.h"
#include "ui/PlayWnd.h"
#include "ui/SettingWnd.h"
#include "ui/WndRootTool.h"

namespace {

enum Row { kMusic = 3, kGameType = 8 };
enum PanelButton { kRevert = 0, kConfirm = 1, kClose = 2 };

class Settings : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        SettingWnd::WndState(true);
        WndRootTool::ClickButton(Button(wnd().menu, 0));
    }
    static SettingWnd& wnd() { return *SettingWnd::Instance(); }
    static engine::Node* Button(const engine::NodeRef& root, int i) {
        return root.get()->Children()[root.get() == wnd().menu.get() ? 1 : 0]->Children()[i];
    }
    static engine::Node* Widget(int row) {
        return wnd().setting.get()->Children()[1]->Children()[row]->Children()[0];
    }
    static engine::ui::Slider* Slider(int row) {
        return Widget(row)->GetComponent<engine::ui::Slider>();
    }
    static float Mixer(const char* name) {
        float v = 0;
        EXPECT_TRUE(engine::AudioServer::Current()->Mixer().GetFloat(name, v));
        return v;
    }
    static float Saved() { return ArchivesData_SO::Load()->vMusic; }
    static ArchivesData_SO& arch() { return *ArchivesData_SO::playArchive(); }
};

TEST_F(Settings, EveryRowShowsItsStoredSetting) {
    const char* const names[] = {"ShowMode", "V_FPS",     "V_Quality",     "V_Music",
                                 "V_Sound",  "V_Light",   "V_Sensitivity", "InputMode",
                                 "GameType", "Difficulty"};
    for (int row = 0; row < SettingWnd::kRows; ++row) {
        const float stored = arch().Item(names[row]);
        if (auto* d = Widget(row)->GetComponent<engine::ui::Dropdown>())
            EXPECT_EQ(d->value(), static_cast<int>(stored)) << names[row];
        else
            EXPECT_FLOAT_EQ(Slider(row)->value(), stored) << names[row];
        EXPECT_FLOAT_EQ(wnd().backupList.at(names[row]), stored) << names[row];
    }
}

TEST_F(Settings, TheMusicSliderSetsTheMixerAtOnceAndRevertRestoresAndSaves) {
    const float before = arch().vMusic;
    Slider(kMusic)->SetValue(-30);
    EXPECT_FLOAT_EQ(Mixer("vMusic"), -30);
    EXPECT_FLOAT_EQ(Saved(), before);  // applied, not yet saved
    WndRootTool::ClickButton(Button(wnd().setting, kRevert));
    EXPECT_FALSE(SettingWnd::State());
    EXPECT_FLOAT_EQ(arch().vMusic, before);
    EXPECT_FLOAT_EQ(Mixer("vMusic"), before);
    EXPECT_FLOAT_EQ(Saved(), before);
}

TEST_F(Settings, ConfirmKeepsAndSavesAndALaterRevertReturnsToTheConfirmedValue) {
    Slider(kMusic)->SetValue(-20);
    WndRootTool::ClickButton(Button(wnd().setting, kConfirm));
    EXPECT_FLOAT_EQ(Saved(), -20);
    SettingWnd::WndState(true);
    Slider(kMusic)->SetValue(-45);
    WndRootTool::ClickButton(Button(wnd().setting, kRevert));
    EXPECT_FLOAT_EQ(arch().vMusic, -20);
    EXPECT_FLOAT_EQ(Saved(), -20);
}

TEST_F(Settings, CloseLeavesAChangeAppliedButUnsaved) {
    const float before = Saved();
    Slider(kMusic)->SetValue(-10);
    WndRootTool::ClickButton(Button(wnd().setting, kClose));
    EXPECT_FALSE(SettingWnd::State());
    EXPECT_FLOAT_EQ(arch().vMusic, -10);
    EXPECT_FLOAT_EQ(Mixer("vMusic"), -10);
    EXPECT_FLOAT_EQ(Saved(), before);
}

TEST_F(Settings, TheGameTypeSwitchesAtOnce) {
    ASSERT_EQ(GameRoot::NowGameType(), GameRoot::GameType::Terror);
    Widget(kGameType)->GetComponent<engine::ui::Dropdown>()->SetValue(1);
    EXPECT_EQ(GameRoot::NowGameType(), GameRoot::GameType::Normal);
}

TEST_F(Settings, ANightStandsStillWhileTheWindowIsOpenAndBackDoesNothingDuringACaption) {
    SettingWnd::WndState(false);
    GameRoot::SetGameState(GameRoot::WindowState::Game);
    SettingWnd::WndState(true);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(WndManager::featureState, WndManager::FeatureState::Custom);
    SettingWnd::WndState(false);
    EXPECT_EQ(engine::Time::timeScale(), 1);

    GameRoot::SetGameState(GameRoot::WindowState::Transition);
    SettingWnd::WndState(true);
    WndRootTool::ClickButton(Button(wnd().menu, 1));
    EXPECT_TRUE(SettingWnd::State());
    GameRoot::SetGameState(GameRoot::WindowState::Select);
    WndRootTool::ClickButton(Button(wnd().menu, 1));
    EXPECT_FALSE(SettingWnd::State());
}

// The game root as the game loads it, with its touch sticks and windows.
class SceneSettings : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Get().Reset();
        EventManager::Clear();
        engine::Resources::SetRoot(WENDRY_DATA_DIR);
        NightLauncher::EnsureServices();
        engine::Runtime::Step(0);
    }
    void TearDown() override {
        engine::Runtime::Get().Reset();
        EventManager::Clear();
    }
    engine::RenderServer render{std::make_unique<engine::NullBackend>()};
    SaveFolder save;
};

TEST_F(SceneSettings, ApplyingTheInputModeSwitchesTheSticksAndTheTouchButtons) {
    AndroidInput* sticks = AndroidInput::Instance();
    PlayWnd* play = PlayWnd::Instance();
    ASSERT_NE(sticks, nullptr);
    ASSERT_NE(play, nullptr);
    ArchivesData_SO& arch = *ArchivesData_SO::playArchive();
    // From the stored old layout to the new one and back.
    for (const float mode : {1.0f, 0.0f, 2.0f, -1.0f}) {
        const bool isNew = mode > 0;
        arch.SetItem("InputMode", mode);
        arch.Apply(false);
        EXPECT_EQ(sticks->newMode->activeSelf(), isNew) << mode;
        EXPECT_EQ(sticks->oldMode->activeSelf(), !isNew) << mode;
        EXPECT_EQ(play->ui.newButtonRoot->activeSelf(), isNew) << mode;
        EXPECT_EQ(play->ui.oldButtonRoot->activeSelf(), !isNew) << mode;
    }
}

TEST_F(ScriptedNight, EscapePausesTheNightClosesAgainAndBackReturnsToTheTitle) {
    Run(R"({"at": 2, "tap": "Escape"}
{"at": 5, "tap": "Escape"}
{"at": 7, "tap": "Escape"}
{"at": 7.5, "click": "SettingWnd/menu/buttons/back"}
)",
        10);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(Windows(At(3)), (std::vector<std::string>{"PlayWnd", "SettingWnd"}));
    // The power store does not drain while the game stands still.
    EXPECT_FLOAT_EQ(At(3).find("power")->asFloat(), At(4).find("power")->asFloat());
    EXPECT_EQ(Windows(At(6)), std::vector<std::string>{"PlayWnd"});
    EXPECT_LT(At(6).find("power")->asFloat(), At(4).find("power")->asFloat());
    EXPECT_EQ(Windows(At(9)), std::vector<std::string>{"FrontWnd"});
    EXPECT_EQ(At(9).find("windowState")->asString(), "Select");
}

}  // namespace
