/*
 * Runs the title screen: fills in its version and archive texts, wires its buttons and picks which
 * of them the archive allows. FirstInitWnd binds the handlers and listeners; InitWnd then hides
 * both menus and plays the Open clip, whose Finish event calls Finish to show lay1. Continue and
 * the replay buttons of lay2 pass their night to LoadNight, which either starts the scene load or
 * keeps the player out of the night.
 */
#include "ui/FrontWnd.h"

#include <string>

#include "campaign/OutpostManager.h"
#include "engine/audio/AudioServer.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Application.h"
#include "framework/ArchivesData_SO.h"
#include "map/AudioManaqer.h"
#include "ui/CustomWnd.h"
#include "ui/WndManager.h"
#include "ui/WndRootTool.h"

namespace {
// The constant exists for its initialiser, which registers the component and its fields during
// static initialisation.
const bool kRegistered = engine::TypeRegistry::Component<FrontWnd>("FrontWnd")
                             .Field("showPath", &FrontWnd::showPath)
                             .Field("Test", &FrontWnd::Test)
                             .Field("version", &FrontWnd::version)
                             .Field("B_NewGame", &FrontWnd::B_NewGame)
                             .Field("B_Continued", &FrontWnd::B_Continued)
                             .Field("B_Reminisc", &FrontWnd::B_Reminisc)
                             .Field("B_Custom", &FrontWnd::B_Custom)
                             .Field("B_Cancel", &FrontWnd::B_Cancel)
                             .Field("lay1", &FrontWnd::lay1)
                             .Field("lay2", &FrontWnd::lay2)
                             .Field("Jump", &FrontWnd::Jump)
                             .Done();

// False when no night loads yet: none to load, or its lost lineup is chosen again first.
bool LoadNight(std::shared_ptr<OutpostData_SO> night, bool isreminisc) {
    if (!night) {
        // An edited save or missing night data: stay on the title, the save untouched.
        engine::Log::Error("存档指向的夜晚不存在");
        return false;
    }
    // This check has to come before the load, because the night pointer is moved away there.
    if (CustomWnd::LineupLost(*night)) {
        CustomWnd::ChooseAgain(night->day, isreminisc);
        return false;
    }
    WndManager::LoadScene(std::move(night), isreminisc);
    return true;
}
}  // namespace

void FrontWnd::FirstInitWnd() {
    WndRootTool::SetText(version.get(), "V " + engine::Application::Version());
    if (ArchivesData_SO* arch = ArchivesData_SO::playArchive()) {
        WndRootTool::SetText(showPath.get(), arch->FullPath());
        WndRootTool::SetText(Test.get(), arch->teststring);
    }
    // The result is dropped: when no night loads, the title simply stays as it is.
    WndRootTool::SetCilck(B_Continued.get(),
                          [] { LoadNight(OutpostManager::GetOutpost(), false); });
    WndRootTool::SetCilck(B_Reminisc.get(), [this] {
        WndRootTool::SetActive(lay2.get(), true);
        WndRootTool::SetActive(lay1.get(), false);
    });
    WndRootTool::SetCilck(B_Cancel.get(), [this] {
        WndRootTool::SetActive(lay2.get(), false);
        WndRootTool::SetActive(lay1.get(), true);
    });
    // Child k - 1 starts night k, so four children serve nights 1 to 4. A layout with fewer
    // children binds fewer nights, and further children get no handler.
    if (engine::Node* replay = lay2.get())
        for (int k = 1; k <= kReplayNights && k - 1 < static_cast<int>(replay->Children().size());
             ++k)
            WndRootTool::SetCilck(replay->Children()[k - 1], [this, k] {
                // The menu stays while the player may still turn back.
                if (!LoadNight(OutpostManager::GetOutpost(k), true)) return;
                WndRootTool::SetActive(lay1.get(), false);
                WndRootTool::SetActive(lay2.get(), false);
            });
    if (auto* anim = node()->GetComponent<engine::Animator>())
        anim->AddEventListener("Finish", [this] { Finish(); });
    // The id is kept so that OnDestroy can take the listener off again; 0 stands for none.
    gameModeListener_ = GameRoot::AddOnGameTypeChange(&FrontWnd::SetGameMode);
}

void FrontWnd::OnDestroy() {
    if (gameModeListener_) GameRoot::RemoveOnGameTypeChange(gameModeListener_);
    gameModeListener_ = 0;
    WindowRoot<FrontWnd>::OnDestroy();
}

void FrontWnd::InitWnd() {
    WndRootTool::SetActive(lay1.get(), false);
    WndRootTool::SetActive(lay2.get(), false);
    WndManager::SetFeature(WndManager::FeatureState::Front);
    // Called directly so the music suits the mode already in force, without waiting for a change.
    SetGameMode(GameRoot::NowGameType());
    // No distortion on the title.
    if (engine::AudioServer* audio = engine::AudioServer::Current()) {
        audio->Mixer().SetFloat("FlangeDrymix", 0);
        audio->Mixer().SetFloat("FlangeRate", 0);
    }
    // When no clip plays, no Finish event will follow, so the menu is brought up directly.
    if (!PlayAnim("Open")) Finish();
}

void FrontWnd::Finish() {
    WndRootTool::SetActive(lay1.get(), true);
    WndRootTool::SetActive(lay2.get(), false);
    const ArchivesData_SO* arch = ArchivesData_SO::playArchive();
    WndRootTool::SetActive(B_Continued.get(), arch && arch->hasArchive);
    // Replay needs the archive to stand at exactly night 5. Without an archive this button,
    // continue and the custom night are all hidden.
    WndRootTool::SetActive(B_Reminisc.get(), arch && arch->outpost == kLastNight);
    WndRootTool::SetActive(
        B_Custom.get(), arch && arch->allowCustom && WndManager::FindWnd("CustomWnd") != nullptr);
}

void FrontWnd::SetGameMode(GameRoot::GameType mode) {
    // A mode change outside the Select state leaves the current music alone.
    if (GameRoot::GameState() != GameRoot::WindowState::Select) return;
    AudioManaqer::PlayMusic(mode == GameRoot::GameType::Terror ? "Dimhollow" : "Lullmark", 0.4f, 1);
}
