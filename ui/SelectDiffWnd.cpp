/*
 * Offers the kinds of night and acts on the one pressed. Basic, Extra1 and Challeng go through
 * Choose, which stores the type in the play archive, starts the caption and closes the window.
 * Custom instead raises isCustom and opens another window, and UnInitWnd clears that choice again.
 */
#include "ui/SelectDiffWnd.h"

#include "engine/core/Reflection.h"
#include "framework/ArchivesData_SO.h"
#include "ui/CaptionWnd.h"
#include "ui/WndManager.h"
#include "ui/WndRootTool.h"

namespace {
const bool kRegistered = engine::TypeRegistry::Component<SelectDiffWnd>("SelectDiffWnd")
                             .Field("B_Basic", &SelectDiffWnd::B_Basic)
                             .Field("B_Extra1", &SelectDiffWnd::B_Extra1)
                             .Field("B_Challeng", &SelectDiffWnd::B_Challeng)
                             .Field("B_Custom", &SelectDiffWnd::B_Custom)
                             .Field("B_Cancel", &SelectDiffWnd::B_Cancel)
                             .Field("Jump", &SelectDiffWnd::Jump)
                             .Done();
}  // namespace

void SelectDiffWnd::FirstInitWnd() {
    WndRootTool::SetCilck(B_Basic.get(), [this] { Choose(OutpostType::Basic); });
    WndRootTool::SetCilck(B_Extra1.get(), [this] { Choose(OutpostType::Extra1); });
    WndRootTool::SetCilck(B_Challeng.get(), [this] { Choose(OutpostType::Challeng); });
    // Unlike Choose, this does not close the window: UnInitWnd would clear isCustom and put day
    // back to 1.
    WndRootTool::SetCilck(B_Custom.get(), [this] {
        isCustom = true;
        day = 1;
        WndManager::OpenWnd("CustomWnd");
    });
    WndRootTool::SetCilck(B_Cancel.get(), [this] { CloseWnd(); });
}

void SelectDiffWnd::InitWnd() {
    // The custom night is offered once its window is part of the game.
    WndRootTool::SetActive(B_Custom.get(), WndManager::FindWnd("CustomWnd") != nullptr);
}

void SelectDiffWnd::UnInitWnd() {
    isCustom = false;
    day = 1;
}

void SelectDiffWnd::Choose(OutpostType type) {
    // With no play archive the type is not stored, but the caption still starts.
    if (ArchivesData_SO* arch = ArchivesData_SO::playArchive())
        arch->outpostType = static_cast<int>(type);
    CaptionWnd::Show(CaptionEnum::Start);
    CloseWnd();
}
