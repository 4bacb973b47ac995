/*
 * Runs the pause menu and the settings panel, two nodes of one window of which one shows at a
 * time. Each panel row is tied to a named item of the play archive, and a change is written and
 * applied at once, so backupList and keyBackup hold the values that Revert puts back and Confirm
 * moves forward. During a night, InitWnd stops game time and pauses input, and UnInitWnd undoes
 * both, so the two must stay paired.
 */
#include "ui/SettingWnd.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "framework/ArchivesData_SO.h"
#include "framework/GameRoot.h"
#include "framework/InputManager.h"
#include "ui/WndRootTool.h"

namespace {
const bool kRegistered = engine::TypeRegistry::Component<SettingWnd>("SettingWnd")
                             .Field("menu", &SettingWnd::menu)
                             .Field("setting", &SettingWnd::setting)
                             .Field("keyRows", &SettingWnd::keyRows)
                             .Field("keyHint", &SettingWnd::keyHint)
                             .Field("keyDefaults", &SettingWnd::keyDefaults)
                             .Field("Jump", &SettingWnd::Jump)
                             .Done();

// Returns null for a null parent or an index past the end, so lookups can be nested without checks
// between: a missing outer node makes the whole chain null. Only the upper bound is tested, so the
// index must not be negative.
engine::Node* Child(engine::Node* n, int i) {
    return n && i < static_cast<int>(n->Children().size()) ? n->Children()[i] : nullptr;
}

bool InNight() { return GameRoot::GameState() == GameRoot::WindowState::Game; }

// The order of the panel's rows.
const char* const kRowSettings[SettingWnd::kRows] = {
    "ShowMode", "V_FPS",         "V_Quality", "V_Music",  "V_Sound",
    "V_Light",  "V_Sensitivity", "InputMode", "GameType", "Difficulty"};
// Runs parallel to kRowSettings: index 3 pairs V_Music with a Slider, and index 7 pairs InputMode
// with a Dropdown. A row moved in one table must move in the other and in the layout.
const BtnItemType kRowTypes[SettingWnd::kRows] = {
    BtnItemType::Dropdown, BtnItemType::Dropdown, BtnItemType::Dropdown, BtnItemType::Slider,
    BtnItemType::Slider,   BtnItemType::Slider,   BtnItemType::Slider,   BtnItemType::Dropdown,
    BtnItemType::Dropdown, BtnItemType::Dropdown};
}  // namespace

ArchivesData_SO* SettingWnd::PlayData() { return ArchivesData_SO::playArchive(); }

// Buttons are found by position, not name: the menu's are under its second child, the panel's
// under its first. Reordering them in the layout changes what each press does.
void SettingWnd::FirstInitWnd() {
    engine::Node* menuButtons = Child(menu.get(), 1);
    engine::Node* panelButtons = Child(setting.get(), 0);
    WndRootTool::SetCilck(Child(menuButtons, 0), [this] { ShowMenu(false); });
    WndRootTool::SetCilck(Child(menuButtons, 1), [this] { Back(); });
    WndRootTool::SetCilck(Child(menuButtons, 2), [] { GameRoot::OnExitGame(); });
    WndRootTool::SetCilck(Child(panelButtons, 0), [this] { Revert(); });
    WndRootTool::SetCilck(Child(panelButtons, 1), [this] { Confirm(); });
    WndRootTool::SetCilck(Child(panelButtons, 2), [this] { CloseSetting(); });
    for (int i = 0; i < kRows; ++i) SettingItem(i, kRowTypes[i], kRowSettings[i]);
    keys.Bind(keyRows.get(), keyHint.get());
    WndRootTool::SetCilck(keyDefaults.get(), [this] { DefaultKeys(); });
    // Copies the bindings as they stand now, the state Revert returns to until a Confirm replaces
    // it.
    if (const ArchivesData_SO* arch = PlayData()) keyBackup = arch->keyBindings;
}

// Empties the archive's own bindings and applies that before the rows are refreshed. keyBackup is
// left alone, so Revert can still bring the earlier keys back.
void SettingWnd::DefaultKeys() {
    keys.Cancel();
    if (ArchivesData_SO* arch = PlayData()) {
        arch->keyBindings.clear();
        arch->Apply(false);
    }
    keys.Refresh();
}

void SettingWnd::SettingItem(int index, BtnItemType type, const std::string& itemName,
                             std::function<void(float)> extra) {
    ArchivesData_SO* arch = PlayData();
    // The path is the panel's second child, then the row, then the row's first child.
    engine::Node* widget = Child(Child(Child(setting.get(), 1), index), 0);
    if (!arch || !widget) {
        engine::Log::Error("设置第" + std::to_string(index) + "行(" + itemName + ")没有控件");
        return;
    }
    // In each case below, the stored value is put in the widget without notifying and before the
    // listener is added, so filling the panel does not count as a change by the player.
    const float stored = arch->Item(itemName);
    switch (type) {
        case BtnItemType::Dropdown:
            if (auto* d = widget->GetComponent<engine::ui::Dropdown>()) {
                const int v = static_cast<int>(stored);
                d->SetValueWithoutNotify(v);
                backupList.emplace(itemName, static_cast<float>(v));
                d->onValueChanged.AddListener(
                    [this, itemName, extra](int value) { Changed(itemName, value, extra); });
            }
            break;
        case BtnItemType::Toggle:
            if (auto* t = widget->GetComponent<engine::ui::Toggle>()) {
                t->SetIsOnWithoutNotify(stored > 0);
                backupList.emplace(itemName, stored);
                t->onValueChanged.AddListener(
                    [this, itemName, extra](bool on) { Changed(itemName, on ? 1 : 0, extra); });
            }
            break;
        case BtnItemType::Slider:
            if (auto* s = widget->GetComponent<engine::ui::Slider>()) {
                s->SetValueWithoutNotify(stored);
                backupList.emplace(itemName, stored);
                s->onValueChanged.AddListener(
                    [this, itemName, extra](float value) { Changed(itemName, value, extra); });
            }
            break;
    }
}

void SettingWnd::Changed(const std::string& itemName, float value,
                         const std::function<void(float)>& extra) {
    ArchivesData_SO* arch = PlayData();
    if (!arch) return;
    arch->SetItem(itemName, value);
    arch->Apply(false);
    // extra is optional, and calling an empty std::function would throw.
    if (extra) extra(value);
}

void SettingWnd::Revert() {
    if (ArchivesData_SO* arch = PlayData()) {
        // Writes every item back first, then applies once for the whole set.
        for (const auto& [name, value] : backupList) arch->SetItem(name, value);
        arch->keyBindings = keyBackup;
        arch->Apply(true);
    }
    ShowMenu(true);
    CloseWnd();
}

void SettingWnd::Confirm() {
    ShowMenu(true);
    if (ArchivesData_SO* arch = PlayData()) {
        // value is a reference, so this overwrites the backup itself. If a slider's backup is 0.5
        // and the player confirms 0.8, a later Revert goes to 0.8.
        for (auto& [name, value] : backupList) value = arch->Item(name);
        keyBackup = arch->keyBindings;
        arch->Apply(true);
    }
    CloseWnd();
}

// Neither reverts nor confirms: changes already written by Changed stay in the archive, and the
// backup keeps its older values.
void SettingWnd::CloseSetting() {
    ShowMenu(true);
    CloseWnd();
}

void SettingWnd::Back() {
    switch (GameRoot::GameState()) {
        case GameRoot::WindowState::Select: CloseWnd(); break;
        case GameRoot::WindowState::Game:
            // The clock runs again before the scene changes.
            UnInitWnd();
            // UnInitWnd restores the time scale only while the state is Game, so it has to come
            // before the move to the front screen.
            WndManager::Tofront();
            CloseWnd();
            break;
        case GameRoot::WindowState::Transition: break;
    }
}

void SettingWnd::ShowMenu(bool showMenu) {
    WndRootTool::SetActive(menu.get(), showMenu);
    WndRootTool::SetActive(setting.get(), !showMenu);
}

void SettingWnd::InitWnd() {
    ShowMenu(true);
    WndRootTool::SetText(Child(Child(Child(menu.get(), 1), 1), 0), InNight() ? "返回标题" : "返回");
    if (InNight()) {
        // The scale must be saved before it is zeroed, or the value to resume with would be lost.
        resumeTimeScale = engine::Time::timeScale();
        engine::Time::SetTimeScale(0);
        InputManager::PauseAllBut(InputState::EscGame);
    }
    // Remembers the feature state in use before switching to Custom, for UnInitWnd to put back.
    lastFeatureState = WndManager::featureState;
    WndManager::SetFeature(WndManager::FeatureState::Custom);
    keys.Refresh();
}

void SettingWnd::Update() { keys.Update(); }

void SettingWnd::OnDestroy() {
    keys.Release();
    InputManager::Unpause();  // a run may end with the menu still open
    WindowRoot<SettingWnd>::OnDestroy();
}

void SettingWnd::UnInitWnd() {
    keys.Cancel();
    InputManager::Unpause();
    // A saved scale of 2 comes back as 2. If time was already stopped when the menu opened, the
    // saved value is 0 and the game resumes at 1 rather than staying frozen.
    if (InNight()) engine::Time::SetTimeScale(resumeTimeScale > 0 ? resumeTimeScale : 1);
    WndManager::SetFeature(lastFeatureState);
}
