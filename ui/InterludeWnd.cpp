/*
 * Shows the card before a night and takes it away again. InitWnd writes the text and freezes the
 * card on the first frame of Hold; the static Finish starts the battle, then lets the Out clip
 * run, whose Out event closes the window.
 */
#include "ui/InterludeWnd.h"

#include "campaign/OutpostManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "map/BattleManager.h"
#include "ui/WndRootTool.h"

namespace {
const bool kRegistered = engine::TypeRegistry::Component<InterludeWnd>("InterludeWnd")
                             .Field("dayText", &InterludeWnd::dayText)
                             .Field("loading", &InterludeWnd::loading)
                             .Field("Jump", &InterludeWnd::Jump)
                             .Done();

engine::Animator* CardAnimator(InterludeWnd* w) {
    return w->node()->GetComponent<engine::Animator>();
}
}  // namespace

std::string InterludeWnd::Ordinal(int day) {
    switch (day) {
        case 1: return "1 s t";
        case 2: return "2 n d";
        case 3: return "3 r d";
        default: return std::to_string(day) + " t h";
    }
}

std::string InterludeWnd::DayText(int startTime, int day) {
    // The clock counts hours past noon: 12 is midnight and later hours are the small hours.
    const int h = ((startTime - 1) % 12 + 12) % 12 + 1;
    // Hour 15 gives (14 % 12) + 1 = 3 and prints "03 : 0 0   A M". Adding 12 before the second
    // remainder keeps the hour between 1 and 12 even for a zero or negative start time.
    return (h < 10 ? "0" : "") + std::to_string(h) + " : 0 0   " + (startTime > 12 ? "A" : "P") +
           " M\n" + Ordinal(day) + "     N i g h t";
}

void InterludeWnd::FirstInitWnd() {
    if (engine::Animator* anim = CardAnimator(this))
        anim->AddEventListener("Out", [this] { CloseWnd(); });
}

void InterludeWnd::InitWnd() {
    if (engine::Animator* anim = CardAnimator(this)) {
        // With the animator disabled, the Hold pose does not advance until Finish enables it.
        anim->SetEnabled(false);
        anim->Play("Hold", 0, 0);
    }
    const OutpostData_SO* night = OutpostManager::UseData();
    // With no night data the card falls back to hour 12 and day 0.
    const int startTime = night ? night->startTime : 12;
    engine::Log::Warning("起始时间" + std::to_string(startTime));
    shownText = DayText(startTime, night ? night->day : 0);
    WndRootTool::SetText(dayText.get(), shownText);
    WndRootTool::SetActive(loading.get(), true);
}

void InterludeWnd::Finish() {
    InterludeWnd* w = Instance();
    // The night starts at once, so its clock is the same with or without the card.
    BattleManager::GameStart();
    // GameStart has already run, so a missing or closed card needs nothing more.
    if (!w || !State()) return;
    WndRootTool::SetActive(w->loading.get(), false);
    engine::Animator* anim = CardAnimator(w);
    // Without an animator no Out event would come to close the card.
    if (!anim) {
        w->CloseWnd();
        return;
    }
    anim->SetEnabled(true);
    anim->Play("Out", 0, 0);
}
