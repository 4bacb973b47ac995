#include "ui/DialogueWnd.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "framework/Seam.h"
#include "ui/WndRootTool.h"

namespace {
const bool kRegistered = engine::TypeRegistry::Component<DialogueWnd>("DialogueWnd")
                             .Field("anim", &DialogueWnd::anim)
                             .Field("text", &DialogueWnd::text)
                             .Field("Jump", &DialogueWnd::Jump)
                             .Done();

engine::Animator* AnimatorOf(const engine::NodeRef& ref) {
    engine::Node* n = ref.get();
    return n ? n->GetComponent<engine::Animator>() : nullptr;
}
}  // namespace

void DialogueWnd::FirstInitWnd() {
    Seam<DialogueLine>::Serve(this);
    if (engine::Animator* a = AnimatorOf(anim))
        a->AddEventListener("Close", [this] { CloseWnd(); });
}

void DialogueWnd::Creat(const std::string& line, float time) {
    SetWndState(true);
    shownText = line;
    // The headless trace reads the line from the log.
    engine::Log::Info("对话: " + line);
    WndRootTool::SetText(text.get(), shownText);
    engine::Animator* a = AnimatorOf(anim);
    if (!a) return;
    a->Play("Idle", 0, 0);
    // A time of zero or less would hold the line for ever: it gets the animation's own length.
    a->speed = time > 0 ? kAnimLength / time : 1;
}
