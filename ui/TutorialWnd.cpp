/*
 * Offers two ways out of the teaching night, a button and a key. Both close the window and then
 * move PlayWnd's clock, leaving the night to end by its own time.
 */
#include "ui/TutorialWnd.h"

#include "engine/core/Reflection.h"
#include "framework/InputManager.h"
#include "ui/PlayWnd.h"
#include "ui/WndRootTool.h"

namespace {
const bool kRegistered = engine::TypeRegistry::Component<TutorialWnd>("TutorialWnd")
                             .Field("skip", &TutorialWnd::skip)
                             .Field("title", &TutorialWnd::title)
                             .Field("testText", &TutorialWnd::testText)
                             .Field("Jump", &TutorialWnd::Jump)
                             .Done();

// Does nothing when there is no PlayWnd.
void SetClock(double minutes) {
    if (PlayWnd* play = PlayWnd::Instance()) play->time = minutes;
}
}  // namespace

void TutorialWnd::FirstInitWnd() {
    for (const engine::NodeRef& n : testText) WndRootTool::SetActive(n.get(), false);
    WndRootTool::SetText(title.get(), "您随时可以按下上方的skip来跳过这一夜");
    WndRootTool::SetCilck(skip.get(), [this] {
        CloseWnd();
        SetClock(kSkipTime);
    });
}

// The key sets the end time itself, whereas the button sets kSkipTime, so a minute still runs
// after a click.
void TutorialWnd::Update() {
    if (!InputManager::FixedKeyDown(InputManager::SkipTeachingKey())) return;
    CloseWnd();
    SetClock(PlayWnd::EndTime);
}
