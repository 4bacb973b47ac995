/*
 * Lets the player rebind keys row by row. Bind wires the buttons to Arm, which suspends the game's
 * actions and waits; Update then looks for a key that goes down and comes up, and hands it to
 * Take. Take cancels, refuses or stores the choice, and the actions wake one Update later. Refresh
 * redraws every label and resets the hint, so a special hint has to be set after it.
 */
#include "ui/KeyBindingRows.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "framework/ArchivesData_SO.h"
#include "framework/InputManager.h"
#include "ui/WndRootTool.h"

namespace {
const char* const kAdvice = "点击按键后按下新键（Esc取消，退格清除备用键）";
const char* const kNoKey = "—";

engine::Node* Child(engine::Node* n, int i) {
    return n && i < static_cast<int>(n->Children().size()) ? n->Children()[i] : nullptr;
}
}  // namespace

void KeyBindingRows::Bind(engine::Node* rows, engine::Node* hint) {
    rows_ = rows;
    hint_ = hint;
    const int count = rows ? static_cast<int>(rows->Children().size()) : 0;
    if (count != kRows)
        engine::Log::Error("按键设置: " + std::to_string(count) + " rows for " +
                           std::to_string(kRows) + " actions");
    for (int i = 0; i < kRows && i < count; ++i)
        for (bool spare : {false, true}) {
            // The row number is cast straight to the action, so the rows must follow the order of
            // InputState.
            const auto action = static_cast<InputState>(i);
            WndRootTool::SetCilck(KeyButton(action, spare),
                                  [this, action, spare] { Arm(action, spare); });
        }
}

engine::Node* KeyBindingRows::Row(int i) const { return Child(rows_, i); }

engine::Node* KeyBindingRows::KeyButton(InputState action, bool spare) const {
    return Child(Row(static_cast<int>(action)), spare ? 2 : 1);
}

std::string KeyBindingRows::ActionName(InputState action) const {
    const engine::ui::Text* name = WndRootTool::GetText(Child(Row(static_cast<int>(action)), 0));
    return name ? name->text() : EnumText<InputState>::Name(action);
}

void KeyBindingRows::Refresh() {
    for (int i = 0; i < kRows; ++i) {
        // An action without a binding shows the dash on both buttons.
        const InputItem* item = InputManager::Binding(static_cast<InputState>(i));
        for (bool spare : {false, true}) {
            const engine::KeyCode key =
                item ? (spare ? item->SpareValue : item->MainValue) : engine::Key::None;
            const std::string name = engine::Input::KeyName(key);
            WndRootTool::SetText(Child(KeyButton(static_cast<InputState>(i), spare), 0),
                                 name.empty() ? kNoKey : name);
        }
    }
    Hint(kAdvice);
}

void KeyBindingRows::Arm(InputState action, bool spare) {
    // Redrawing first wipes the prompt from a button armed earlier and not yet answered.
    Refresh();
    armed_ = true;
    action_ = action;
    spare_ = spare;
    downSinceArmed_.reset();
    InputManager::Suspend(true);
    WndRootTool::SetText(Child(KeyButton(action, spare), 0), "请按键…");
    Hint("请按下「" + ActionName(action) + "」的" + (spare ? "备用键" : "主键"));
}

void KeyBindingRows::Cancel() {
    // Also runs in the frame after a choice, when nothing is armed but the actions are still
    // suspended.
    if (!armed_ && !liftNextFrame_) return;
    Release();
    Refresh();
}

void KeyBindingRows::Release() {
    armed_ = liftNextFrame_ = false;
    InputManager::Suspend(false);
}

void KeyBindingRows::Update() {
    // The key that ended the choice is released in that frame; the actions listen again after it.
    if (liftNextFrame_) {
        liftNextFrame_ = false;
        InputManager::Suspend(false);
    }
    if (!armed_) return;
    for (engine::KeyCode code = 1; code < engine::Input::KeyCount; ++code) {
        // Recording the press before testing the release lets a key that does both in one frame
        // count. If several keys come up together, the lowest code wins.
        if (engine::Input::GetKeyDown(code)) downSinceArmed_.set(code);
        if (downSinceArmed_.test(code) && engine::Input::GetKeyUp(code)) {
            Take(code);
            return;
        }
    }
}

void KeyBindingRows::Take(engine::KeyCode key) {
    // Both flags are set before any return below, so a cancelled or refused key also ends the
    // suspension on the next Update.
    armed_ = false;
    liftNextFrame_ = true;
    // Backspace clears a spare key only; on a main key it cancels, just as Escape does.
    if (key == engine::Key::Escape || (key == engine::Key::Backspace && !spare_)) {
        Refresh();
        return;
    }
    if (key == engine::Key::Backspace) key = engine::Key::None;
    if (const std::string use = InputManager::FixedKeyUse(key); !use.empty()) {
        Refresh();
        Hint("「" + engine::Input::KeyName(key) + "」固定用于" + use + "，未更改");
        return;
    }
    ArchivesData_SO* arch = ArchivesData_SO::playArchive();
    std::vector<KVP<InputState, InputItem>> overrides;
    // Starts as the armed action, so the refusal has a name to show when there is no archive and
    // Assign is not called.
    InputState blocked = action_;
    if (!arch || !InputManager::Assign(action_, spare_, key, overrides, blocked)) {
        Refresh();
        Hint("「" + ActionName(blocked) + "」会没有按键，未更改");
        return;
    }
    // The archive takes the new overrides and applies them before Refresh, which reads the labels
    // back from the bindings.
    arch->keyBindings = std::move(overrides);
    arch->Apply(false);
    Refresh();
}

void KeyBindingRows::Hint(const std::string& text) { WndRootTool::SetText(hint_, text); }
