/*
 * Tests the settings window from its rows down to the mixer, the save, the real display and the
 * key bindings. Its cases turn on three places a value can live: the live archive, which a row
 * changes at once; the saved archive, read afresh from storage; and the backup that Revert returns
 * to. The key tests add a slot that is armed by a click and then takes the next key. Scripted
 * nights at the end check the pause and that bindings carry over between runs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioServer.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/ArchivesData_SO.h"
#include "framework/EventManager.h"
#include "framework/GameRoot.h"
#include "framework/InputManager.h"
#include "framework/ResManager.h"
#include "tests/framework/SaveFolder.h"
#include "tests/ui/LoadedGame.h"
#include "tests/ui/ScriptedNight.h"
#include "tests/ui/UiFixture.h"
#include "touch/AndroidInput.h"
#include "ui/PlayWnd.h"
#include "ui/SettingWnd.h"
#include "ui/WndRootTool.h"

namespace {

// Positions of rows in the settings panel, in the order listed by the names in the first test.
enum Row { kMusic = 3, kGameType = 8 };
// Positions of the buttons at the foot of the settings panel; the menu's buttons have an order of
// their own.
enum PanelButton { kRevert = 0, kConfirm = 1, kClose = 2 };

class Settings : public UiFixture {
protected:
    // The window opens on its menu, whose first button leads to the settings, so each test starts
    // with the rows in reach.
    void SetUp() override {
        UiFixture::SetUp();
        SettingWnd::WndState(true);
        WndRootTool::ClickButton(Button(wnd().menu, 0));
    }
    static SettingWnd& wnd() { return *SettingWnd::Instance(); }
    // The menu keeps its buttons under its second child and the settings panel under its first,
    // hence the comparison of roots.
    static engine::Node* Button(const engine::NodeRef& root, int i) {
        return root.get()->Children()[root.get() == wnd().menu.get() ? 1 : 0]->Children()[i];
    }
    // The rows are the second child of the panel, and a row's control is its own first child. A
    // change in the layout's order breaks this lookup.
    static engine::Node* Widget(int row) {
        return wnd().setting.get()->Children()[1]->Children()[row]->Children()[0];
    }
    static engine::ui::Slider* Slider(int row) {
        return Widget(row)->GetComponent<engine::ui::Slider>();
    }
    // A parameter the mixer does not know fails the test and reads as 0.
    static float Mixer(const char* name) {
        float v = 0;
        EXPECT_TRUE(engine::AudioServer::Current()->Mixer().GetFloat(name, v));
        return v;
    }
    // Loads the archive from storage on each call, so it shows what was saved and not what is
    // merely in force.
    static float Saved() { return ArchivesData_SO::Load()->vMusic; }
    // The archive in use, which the rows change before anything is saved.
    static ArchivesData_SO& arch() { return *ArchivesData_SO::playArchive(); }
};

TEST_F(Settings, EveryRowShowsItsStoredSetting) {
    // Listed in the order of the rows, as the loop uses one index for both.
    const char* const names[] = {"ShowMode", "V_FPS",     "V_Quality",     "V_Music",
                                 "V_Sound",  "V_Light",   "V_Sensitivity", "InputMode",
                                 "GameType", "Difficulty"};
    for (int row = 0; row < SettingWnd::kRows; ++row) {
        const float stored = arch().Item(names[row]);
        // A row holds either a dropdown, whose value is a whole index, or a slider; the missing
        // dropdown component tells them apart.
        if (auto* d = Widget(row)->GetComponent<engine::ui::Dropdown>())
            EXPECT_EQ(d->value(), static_cast<int>(stored)) << names[row];
        else
            EXPECT_FLOAT_EQ(Slider(row)->value(), stored) << names[row];
        // Nothing has been touched yet, so the backup must equal the stored values.
        EXPECT_FLOAT_EQ(wnd().backupList.at(names[row]), stored) << names[row];
    }
}

TEST_F(Settings, TheMusicSliderSetsTheMixerAtOnceAndRevertRestoresAndSaves) {
    const float before = arch().vMusic;
    // Moving the slider is enough to reach the mixer; neither Confirm nor a frame is needed in
    // between.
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
    // Opening again has to take a fresh backup. With the one from the first opening, Revert would
    // bring back the value from before -20.
    SettingWnd::WndState(true);
    Slider(kMusic)->SetValue(-45);
    WndRootTool::ClickButton(Button(wnd().setting, kRevert));
    EXPECT_FLOAT_EQ(arch().vMusic, -20);
    EXPECT_FLOAT_EQ(Saved(), -20);
}

TEST_F(Settings, CloseLeavesAChangeAppliedButUnsaved) {
    const float before = Saved();
    Slider(kMusic)->SetValue(-10);
    // Close neither restores nor saves: the archive and the mixer keep -10 while storage keeps the
    // old value.
    WndRootTool::ClickButton(Button(wnd().setting, kClose));
    EXPECT_FALSE(SettingWnd::State());
    EXPECT_FLOAT_EQ(arch().vMusic, -10);
    EXPECT_FLOAT_EQ(Mixer("vMusic"), -10);
    EXPECT_FLOAT_EQ(Saved(), before);
}

TEST_F(Settings, TheGameTypeSwitchesAtOnce) {
    // Makes sure the switch below is a real change and not the type already in force.
    ASSERT_EQ(GameRoot::NowGameType(), GameRoot::GameType::Terror);
    Widget(kGameType)->GetComponent<engine::ui::Dropdown>()->SetValue(1);
    EXPECT_EQ(GameRoot::NowGameType(), GameRoot::GameType::Normal);
}

TEST_F(Settings, ANightStandsStillWhileTheWindowIsOpenAndBackDoesNothingDuringACaption) {
    // The setup opened the window outside a night. It is closed first so that it opens again with
    // the game state already set.
    SettingWnd::WndState(false);
    GameRoot::SetGameState(GameRoot::WindowState::Game);
    SettingWnd::WndState(true);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(WndManager::featureState, WndManager::FeatureState::Custom);
    SettingWnd::WndState(false);
    EXPECT_EQ(engine::Time::timeScale(), 1);

    GameRoot::SetGameState(GameRoot::WindowState::Transition);
    SettingWnd::WndState(true);
    // The menu's second button is Back. It is ignored in the Transition state, and the same click
    // closes the window once the state is Select.
    WndRootTool::ClickButton(Button(wnd().menu, 1));
    EXPECT_TRUE(SettingWnd::State());
    GameRoot::SetGameState(GameRoot::WindowState::Select);
    WndRootTool::ClickButton(Button(wnd().menu, 1));
    EXPECT_FALSE(SettingWnd::State());
}

// The display-mode row and Alt+Enter on the real window (Xvfb in CI); the UI follows its size.
TEST_F(Settings, TheDisplayModeAndAltEnterSwitchTheRealWindowAndTheUiFollowsItsSize) {
    engine::Display display;
    engine::DisplayOptions options;
    std::string error;
    if (!display.Open(options, error)) GTEST_SKIP() << error;
    const engine::Vector2 screen =
        engine::ui::Canvas::ScreenSize();  // given back for the next test
    int desktopW = 0, desktopH = 0;
    ASSERT_TRUE(display.DesktopResolution(desktopW, desktopH));
    struct Case {
        int mode;
        bool fullScreen;
        int w, h;
    };
    // Mode 0 is full screen, 2 a 1920 by 1080 window, and 1 a window of the desktop's size that is
    // not full screen. Ending on mode 0 leaves the display full screen for the Alt+Enter checks.
    const Case cases[] = {{0, true, desktopW, desktopH},
                          {2, false, 1920, 1080},
                          {1, false, desktopW, desktopH},
                          {0, true, desktopW, desktopH}};
    auto* mode = Widget(0)->GetComponent<engine::ui::Dropdown>();
    // The X server answers a resize when it gets to it; a loaded machine can take a while.
    const auto settle = [&](const Case& c) {
        // Waits 200 times 10 ms, about two seconds, at the longest. It gives up without failing;
        // the checks after it report what is wrong.
        for (int i = 0; i < 200; ++i) {
            display.PumpEvents();
            if (display.IsFullScreen() == c.fullScreen && display.Width() == c.w &&
                display.Height() == c.h)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    for (const Case& c : cases) {
        mode->SetValue(c.mode);
        settle(c);
        EXPECT_EQ(display.IsFullScreen(), c.fullScreen) << c.mode;
        EXPECT_EQ(display.Width(), c.w) << c.mode;
        EXPECT_EQ(display.Height(), c.h) << c.mode;
    }
    // Holds both keys for one frame and releases them for another, with the display asked after
    // each. The release matters: without it a second call would not be a new press.
    const auto altEnter = [&] {
        engine::Input::SetKey(engine::Key::LeftAlt, true);
        engine::Input::SetKey(engine::Key::Return, true);
        Frames(1, 1.0f / 60);
        display.FollowShortcuts();
        engine::Input::SetKey(engine::Key::Return, false);
        engine::Input::SetKey(engine::Key::LeftAlt, false);
        Frames(1, 1.0f / 60);
        display.FollowShortcuts();
        display.PumpEvents();
    };
    altEnter();
    EXPECT_FALSE(display.IsFullScreen());
    altEnter();
    EXPECT_TRUE(display.IsFullScreen());
    // Only Return is held here, so the display must stay in the full screen mode the second toggle
    // gave it.
    engine::Input::SetKey(engine::Key::Return, true);  // Enter alone is no shortcut
    Frames(1, 1.0f / 60);
    display.FollowShortcuts();
    engine::Input::SetKey(engine::Key::Return, false);
    EXPECT_TRUE(display.IsFullScreen());

    // A window of half the reference size draws the layouts at half scale.
    display.SetResolution(960, 540, false);
    display.PumpEvents();
    Frames(1, 1.0f / 60);
    EXPECT_EQ(engine::ui::Canvas::ScreenSize(), engine::Vector2(960, 540));
    ASSERT_FALSE(engine::ui::Canvas::All().empty());
    EXPECT_FLOAT_EQ(engine::ui::Canvas::All().front()->scaleFactor(), 0.5f);
    // The canvas size is shared by all tests, so it is put back once the display that changed it
    // is closed.
    display.Close();
    engine::ui::Canvas::SetScreenSize(screen);
}

// The key rows: a click arms a slot, the next key pressed and released sets it.
class KeyRows : public Settings {
protected:
    void SetUp() override {
        Settings::SetUp();
        // The bindings need the input manager in place. The step of zero length lets the engine
        // run once, with no time passing, before a test reads a key.
        ASSERT_NE(ResManager::LoadTemplate("GameData/InputManager"), nullptr);
        engine::Runtime::Step(0);
    }
    // Rows are found by the action's number, so their order must follow InputState. In a row,
    // child 1 is the main slot and child 2 the spare.
    static void Arm(InputState action, bool spare) {
        engine::Node* row = wnd().keyRows.get()->Children()[static_cast<int>(action)];
        WndRootTool::ClickButton(row->Children()[spare ? 2 : 1]);
    }
    // One frame down and one frame up, because an armed slot is settled only when the key is
    // released.
    static void Press(const char* key) {
        const engine::KeyCode code = engine::Input::KeyFromName(key);
        engine::Input::SetKey(code, true);
        Frames(1, 1.0f / 60);
        engine::Input::SetKey(code, false);
        Frames(1, 1.0f / 60);
    }
    // Reads the binding in force, whatever the row displays. An action without a binding gives
    // "?", so it cannot be mistaken for an empty slot.
    static std::string Key(InputState action, bool spare) {
        const InputItem* item = InputManager::Binding(action);
        return item ? engine::Input::KeyName(spare ? item->SpareValue : item->MainValue) : "?";
    }
    // Reads the label on the slot's button, so a test can tell a stale display from a wrong
    // binding.
    static std::string Shown(InputState action, bool spare) {
        engine::Node* row = wnd().keyRows.get()->Children()[static_cast<int>(action)];
        return WndRootTool::GetText(row->Children()[spare ? 2 : 1]->Children()[0])->text();
    }
    static std::string Hint() { return WndRootTool::GetText(wnd().keyHint.get())->text(); }
};

// One choice to make: the action, which of its slots to arm, and the name of the key to press.
struct KeyStep {
    InputState action;
    bool spare;
    const char* key;
};
// A chain of choices starting from the default keys, and what the affected actions should hold at
// the end.
struct KeyCase {
    const char* what;
    std::vector<KeyStep> steps;
    // action, main, spare ("" none) afterwards
    std::vector<std::tuple<InputState, const char*, const char*>> expect;
    const char* hint;  // a part of the hint line afterwards, or null
};

TEST_F(KeyRows, ASlotTakesTheKeyPressedAndAKeyInUseChangesHands) {
    using S = InputState;
    // In the swap, Flashlight starts on F and E on E; once Flashlight takes E, the other action
    // gets F in return. Taking E as Flashlight's spare is another matter: that slot is empty, so
    // there is nothing to give back, and the choice is refused unless the losing action has a
    // spare of its own to move up.
    const KeyCase cases[] = {
        {"main", {{S::Flashlight, false, "G"}}, {{S::Flashlight, "G", ""}}, nullptr},
        {"spare", {{S::Flashlight, true, "H"}}, {{S::Flashlight, "F", "H"}}, nullptr},
        {"Escape cancels", {{S::Flashlight, false, "Escape"}}, {{S::Flashlight, "F", ""}}, nullptr},
        {"Backspace clears a spare",
         {{S::E, true, "R"}, {S::E, true, "Backspace"}},
         {{S::E, "E", ""}},
         nullptr},
        {"Backspace on a main changes nothing",
         {{S::E, false, "Backspace"}},
         {{S::E, "E", ""}},
         nullptr},
        {"a key of the same window state swaps",
         {{S::Flashlight, false, "E"}},
         {{S::Flashlight, "E", ""}, {S::E, "F", ""}},
         nullptr},
        {"main and spare of one action swap",
         {{S::Shift, true, "Right Shift"}, {S::Shift, false, "Right Shift"}},
         {{S::Shift, "Right Shift", "Left Shift"}},
         nullptr},
        {"another window state keeps its key",
         {{S::EscWnd, false, "F"}},
         {{S::EscWnd, "F", ""}, {S::Flashlight, "F", ""}, {S::EscGame, "Escape", ""}},
         nullptr},
        {"a spare that would leave an action keyless is refused",
         {{S::Flashlight, true, "E"}},
         {{S::Flashlight, "F", ""}, {S::E, "E", ""}},
         "交互"},
        {"its spare moves up when an action loses its main",
         {{S::E, true, "R"}, {S::Flashlight, true, "E"}},
         {{S::Flashlight, "F", "E"}, {S::E, "R", ""}},
         nullptr},
        {"a key the game keeps for itself is refused",
         {{S::Flashlight, false, "Q"}, {S::E, true, "K"}},
         {{S::Flashlight, "F", ""}, {S::E, "E", ""}},
         "跳过教学夜"},
    };
    for (const KeyCase& c : cases) {
        // Back to the default keys, so that no case depends on the ones before it.
        WndRootTool::ClickButton(wnd().keyDefaults.get());
        for (const KeyStep& step : c.steps) {
            Arm(step.action, step.spare);
            EXPECT_TRUE(wnd().keys.Armed()) << c.what;
            Press(step.key);
            // The slot must let go after one key even when the choice was cancelled or refused.
            EXPECT_FALSE(wnd().keys.Armed()) << c.what;
        }
        for (const auto& [action, main, spare] : c.expect) {
            EXPECT_EQ(Key(action, false), main) << c.what;
            EXPECT_EQ(Key(action, true), spare) << c.what;
            EXPECT_EQ(Shown(action, false), main) << c.what;
            // An empty spare is shown as a dash, though the binding itself gives an empty name.
            EXPECT_EQ(Shown(action, true), *spare ? spare : "—") << c.what;
        }
        // Cases with a null hint leave the line unchecked.
        if (c.hint) {
            EXPECT_NE(Hint().find(c.hint), std::string::npos) << c.what << ": " << Hint();
        }
        EXPECT_TRUE(SettingWnd::State()) << c.what;  // Escape went to the choice, not the window
    }
}

TEST_F(KeyRows, AKeyHeldWhenArmingIsNoChoiceAndNoActionAnswersMeanwhile) {
    GameRoot::SetGameState(GameRoot::WindowState::Game);
    // W goes down before the slot is armed. Its release afterwards must not count, or arming with
    // a walking key held would bind that key.
    engine::Input::SetKey(engine::Key::W, true);
    Frames(1, 1.0f / 60);
    Arm(InputState::Flashlight, false);
    engine::Input::SetKey(engine::Key::W, false);
    Frames(1, 1.0f / 60);
    EXPECT_TRUE(wnd().keys.Armed());
    engine::Input::SetKey(engine::Key::F, true);
    Frames(1, 1.0f / 60);
    // F is the flashlight's own key and the state is Game, so only the armed slot keeps the action
    // from answering.
    EXPECT_FALSE(InputManager::Get(InputState::Flashlight));
    engine::Input::SetKey(engine::Key::F, false);
    Frames(1, 1.0f / 60);
    EXPECT_FALSE(wnd().keys.Armed());  // F was the choice: its own key again
    EXPECT_EQ(Key(InputState::Flashlight, false), "F");
    Arm(InputState::Flashlight, false);
    Press("G");
    EXPECT_EQ(Key(InputState::Flashlight, false), "G");
    // With the choice made the actions answer again, and to the new key.
    engine::Input::SetKey(engine::Key::G, true);
    Frames(1, 1.0f / 60);
    EXPECT_TRUE(InputManager::GetDown(InputState::Flashlight));
}

TEST_F(KeyRows, TheWalkingKeysChosenDriveTheDesktopMoveStick) {
    // Up replaces the main key W, while Left is added as a spare beside A. That is why W moves
    // nothing below but A still does.
    Arm(InputState::Front, false);
    Press("Up");
    Arm(InputState::Left, true);
    Press("Left");
    engine::Input::SetDesktopSticks(true);
    // The key is released and a frame run before returning, so each reading comes from one key
    // alone.
    const auto move = [](engine::KeyCode key) {
        engine::Input::SetKey(key, true);
        Frames(1, 1.0f / 60);
        const engine::Vector2 v = engine::Input::GetStick(engine::Input::Stick::Move);
        engine::Input::SetKey(key, false);
        Frames(1, 1.0f / 60);
        return v;
    };
    EXPECT_EQ(move(engine::Key::Up), engine::Vector2(0, 1));
    EXPECT_EQ(move(engine::Key::W), engine::Vector2(0, 0));
    EXPECT_EQ(move(engine::Key::Left), engine::Vector2(-1, 0));
    EXPECT_EQ(move(engine::Key::A), engine::Vector2(-1, 0));
    // The desktop sticks are a setting of the whole input system and would otherwise stay on for
    // later tests.
    engine::Input::SetDesktopSticks(false);
}

TEST_F(KeyRows, RevertConfirmAndCloseCoverTheKeysLikeEveryRow) {
    Arm(InputState::Flashlight, false);
    Press("G");
    WndRootTool::ClickButton(Button(wnd().setting, kRevert));
    EXPECT_EQ(Key(InputState::Flashlight, false), "F");
    // An empty list in storage means no chosen key was saved.
    EXPECT_TRUE(ArchivesData_SO::Load()->keyBindings.empty());

    SettingWnd::WndState(true);
    // The window opens on its menu again, so the settings have to be entered before a slot can be
    // clicked.
    WndRootTool::ClickButton(Button(wnd().menu, 0));
    Arm(InputState::Flashlight, false);
    Press("G");
    WndRootTool::ClickButton(Button(wnd().setting, kClose));
    EXPECT_EQ(Key(InputState::Flashlight, false), "G");  // applied, not saved
    EXPECT_TRUE(ArchivesData_SO::Load()->keyBindings.empty());

    SettingWnd::WndState(true);
    WndRootTool::ClickButton(Button(wnd().menu, 0));
    // The row shows the key left in force by Close, so Confirm saves G although nothing was
    // changed in this opening.
    EXPECT_EQ(Shown(InputState::Flashlight, false), "G");
    WndRootTool::ClickButton(Button(wnd().setting, kConfirm));
    const auto saved = ArchivesData_SO::Load();
    ASSERT_FALSE(saved->keyBindings.empty());
    bool found = false;
    // The saved list is searched by action, since its order is not part of what is tested.
    for (const auto& b : saved->keyBindings)
        if (b.key == InputState::Flashlight) found = b.value.MainValue == engine::Key::G;
    EXPECT_TRUE(found);
}

TEST_F(KeyRows, ClosingWhileArmedDropsTheChoiceAndTheActionsAnswerAgain) {
    GameRoot::SetGameState(GameRoot::WindowState::Game);
    // Closed and opened again so that this opening happens inside the night.
    SettingWnd::WndState(false);
    SettingWnd::WndState(true);
    WndRootTool::ClickButton(Button(wnd().menu, 0));
    Arm(InputState::Flashlight, false);
    WndRootTool::ClickButton(Button(wnd().setting, kClose));
    EXPECT_FALSE(wnd().keys.Armed());
    // Had the slot stayed armed, the press would have been taken as a choice and the action would
    // have stayed silent.
    engine::Input::SetKey(engine::Key::F, true);
    Frames(1, 1.0f / 60);
    EXPECT_TRUE(InputManager::GetDown(InputState::Flashlight));
}

using SceneSettings = LoadedGame;

TEST_F(SceneSettings, ApplyingTheInputModeSwitchesTheSticksAndTheTouchButtons) {
    AndroidInput* sticks = AndroidInput::Instance();
    PlayWnd* play = PlayWnd::Instance();
    ASSERT_NE(sticks, nullptr);
    ASSERT_NE(play, nullptr);
    ArchivesData_SO& arch = *ArchivesData_SO::playArchive();
    // From the stored old layout to the new one and back.
    for (const float mode : {1.0f, 0.0f, 2.0f, -1.0f}) {
        // Anything above zero selects the new layout. The modes 1, 0, 2 and -1 lie on alternate
        // sides of that limit, so the layout must flip at each step.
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
    // The first Escape pauses at 2, the next closes the window at 5, and the third opens it again
    // at 7 so that its Back button can be clicked half a second later.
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
    // The drain goes on after the pause; otherwise the equal readings above could come from a
    // store that does not drain at all.
    EXPECT_LT(At(6).find("power")->asFloat(), At(4).find("power")->asFloat());
    EXPECT_EQ(Windows(At(9)), std::vector<std::string>{"FrontWnd"});
    EXPECT_EQ(At(9).find("windowState")->asString(), "Select");
}

// Under the pause menu the night's keys do nothing; once it closes they act again.
TEST_F(ScriptedNight, ThePausedNightIgnoresItsKeys) {
    // F and Q are tapped once during the pause and once after it, so the second pair proves that
    // the keys themselves work.
    Run(R"({"at": 2, "tap": "Escape"}
{"at": 3, "tap": "F"}
{"at": 3.5, "tap": "Q"}
{"at": 5, "tap": "Escape"}
{"at": 6.5, "tap": "F"}
{"at": 7.5, "tap": "Q"}
)",
        10);
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Reads the flashlight's state from the player's part of the trace.
    const auto light = [&](float t) { return At(t).find("player")->find("flashlight")->asBool(); };
    EXPECT_FALSE(light(4));
    EXPECT_EQ(Windows(At(4)), (std::vector<std::string>{"PlayWnd", "SettingWnd"}));
    EXPECT_EQ(Windows(At(6)), std::vector<std::string>{"PlayWnd"});
    EXPECT_TRUE(light(7));
    EXPECT_EQ(Windows(At(9)), (std::vector<std::string>{"MonitoWnd", "PlayWnd"}));
}

// Keys chosen on the title in one run are the keys of the next run's night.
TEST_F(ScriptedNight, AKeyConfirmedInOneRunIsInForceInTheNext) {
    // The empty night name starts this run on the title. Confirm writes the binding to the data
    // folder, which the second Run uses too.
    Run(R"({"at": 1, "tap": "Escape"}
{"at": 1.5, "click": "SettingWnd/menu/buttons/settings"}
{"at": 2, "click": "SettingWnd/setting/keys/rows/key6/main"}
{"at": 2.5, "tap": "G"}
{"at": 3, "click": "SettingWnd/setting/buttons/confirm"}
)",
        4, "");
    EXPECT_TRUE(errors.empty()) << errors.front();
    // This run replaces the first one's states, so the times below count from the start of the
    // second run. The flashlight must ignore F at 2 and answer G at 4.
    Run(R"({"at": 2, "tap": "F"}
{"at": 4, "tap": "G"}
)",
        6);
    EXPECT_TRUE(errors.empty()) << errors.front();
    const auto light = [&](float t) { return At(t).find("player")->find("flashlight")->asBool(); };
    EXPECT_FALSE(light(3));  // F is no longer the flashlight's
    EXPECT_TRUE(light(5));
}

}  // namespace
