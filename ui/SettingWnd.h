#pragma once
#include <functional>
#include <map>
#include <string>

#include <vector>

#include "engine/core/NodeRef.h"
#include "framework/InputItem.h"
#include "framework/InputState.h"
#include "framework/KVP.h"
#include "ui/BtnItemType.h"
#include "ui/KeyBindingRows.h"
#include "ui/WindowRoot.h"
#include "ui/WndManager.h"

class ArchivesData_SO;

// The pause menu and the settings panel in one window. Every change to a setting takes effect at
// once; confirm keeps and saves it, revert goes back to the values last kept, close leaves it
// applied but unsaved. The key bindings are one more setting under the same three buttons.
// During a night the game clock stands still while the window is open.
class SettingWnd : public WindowRoot<SettingWnd> {
public:
    static constexpr int kRows = 10;

    engine::NodeRef menu, setting;
    // The key-binding rows, their hint line and the button that brings the authored keys back.
    engine::NodeRef keyRows, keyHint, keyDefaults;
    WndManager::FeatureState lastFeatureState = WndManager::FeatureState::Close;
    float resumeTimeScale = 1;  // the night's pace before the pause (half under the messages)
    std::map<std::string, float> backupList;
    // The key bindings revert goes back to.
    std::vector<KVP<InputState, InputItem>> keyBackup;
    KeyBindingRows keys;

    static ArchivesData_SO* PlayData();
    // Binds row index's widget to the archive property itemName; extra runs after each change.
    void SettingItem(int index, BtnItemType type, const std::string& itemName,
                     std::function<void(float)> extra = nullptr);
    void Revert();
    void Confirm();
    void CloseSetting();
    // To the title from a night, a plain close on the title, nothing during a caption.
    void Back();

    void FirstInitWnd() override;
    void InitWnd() override;
    void UnInitWnd() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowMenu(bool showMenu);
    void DefaultKeys();
    void Changed(const std::string& itemName, float value, const std::function<void(float)>& extra);
};
