#pragma once
#include "engine/core/NodeRef.h"
#include "framework/GameRoot.h"
#include "ui/WindowRoot.h"

// The title: new game, continue, replay of a past night and the custom night, over the title
// backdrop. Its opening animation shows the main menu when it has played.
class FrontWnd : public WindowRoot<FrontWnd> {
public:
    static constexpr int kReplayNights = 4;
    static constexpr int kLastNight = 5;

    engine::NodeRef showPath, Test, version;
    engine::NodeRef B_NewGame, B_Continued, B_Reminisc, B_Custom, B_Cancel;
    engine::NodeRef lay1, lay2;

    // Shows the main menu with the buttons the archive allows.
    void Finish();
    static void SetGameMode(GameRoot::GameType mode);

    void FirstInitWnd() override;
    void InitWnd() override;
    void OnDestroy() override;

private:
    int gameModeListener_ = 0;
};
