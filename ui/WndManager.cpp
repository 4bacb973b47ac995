#include "ui/WndManager.h"

#include "campaign/OutpostManager.h"
#include "engine/core/SceneManager.h"
#include "framework/EventManager.h"
#include "framework/GameRoot.h"
#include "framework/ResManager.h"
#include "map/AudioManaqer.h"
#include "map/BattleManager.h"
#include "ui/PlayWnd.h"

namespace {
const bool kRegistered = engine::TypeRegistry::Component<WndManager>("WndManager").Done();
}

void WndManager::Tofront() {
    GameRoot::SetGameState(GameRoot::WindowState::Select);
    EventManager::Trigger("GameEnd_Stu");
    EventManager::Trigger("GameEnd");
    BattleManager::ViewPad = false;
    PlayWnd::Close();
    ResManager::AsyncLoadScene("GameRoot_Empty", [] { AudioManaqer::Stop(); });
    AudioManaqer::UnInit();
    GameRoot::ClearMover();
    GameRoot::ClearTimer();
}

void WndManager::UnFormalGame() {
    GameRoot::ClearMover();
    GameRoot::ClearTimer();
    EventManager::Trigger("GameEnd");
    EventManager::Trigger("GameEnd_Stu");
    AudioManaqer::UnInit();
    // The night that ended stops its clock and drain; the next night's start reopens the screen.
    PlayWnd::Close();
    LoadScene(OutpostManager::GetOutpost(), false);
}

void WndManager::LoadScene(std::shared_ptr<OutpostData_SO> outpost, bool isreminisc) {
    OutpostManager::SetOutpost(std::move(outpost), isreminisc);
    ResManager::AsyncLoadScene("PlayMap", [] {
        AudioManaqer::Stop();
        OutpostManager::InGameStart();
        // No interlude card plays yet, so the night begins as soon as it is populated.
        BattleManager::GameStart();
    });
    EventManager::Trigger("GameInit");
}
