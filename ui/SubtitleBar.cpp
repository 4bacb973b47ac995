/*
 * Holds a short list of spoken lines and puts it on screen as one block of text. Say adds a line
 * and Update counts them down; both redraw through Refresh, and only when the list has changed.
 */
#include "ui/SubtitleBar.h"

#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "framework/Seam.h"
#include "ui/WndRootTool.h"

namespace {
const bool kRegistered = engine::TypeRegistry::Component<SubtitleBar>("SubtitleBar")
                             .Field("backing", &SubtitleBar::backing)
                             .Field("label", &SubtitleBar::label)
                             .Done();
}  // namespace

void SubtitleBar::Awake() {
    Seam<Subtitle>::Serve(this);
    Refresh();
}

void SubtitleBar::Say(const std::string& speaker, const std::string& line, float seconds) {
    if (line.empty()) return;
    // Room is made before the push: with kLines at 3, a fourth line first drops the oldest.
    if (lines_.size() >= kLines) lines_.erase(lines_.begin());
    lines_.push_back({speaker.empty() ? line : speaker + "：" + line, seconds});
    Refresh();
}

std::string SubtitleBar::Shown() const {
    std::string text;
    for (const Line& l : lines_) text += (text.empty() ? "" : "\n") + l.text;
    return text;
}

void SubtitleBar::Update() {
    if (lines_.empty()) return;
    const float dt = engine::Time::unscaledDeltaTime();
    const auto before = lines_.size();
    // The test also does the counting, once per line per frame: 0.5 s left at 0.2 s frames goes
    // 0.3, 0.1, then out on the third.
    std::erase_if(lines_, [dt](Line& l) { return (l.left -= dt) <= 0; });
    if (lines_.size() != before) Refresh();
}

void SubtitleBar::Refresh() {
    WndRootTool::SetText(label.get(), Shown());
    WndRootTool::SetActive(backing.get(), !lines_.empty());
}
