/*
 * Shows one page of notes at a time, pairing buttons and pages by their order under the two
 * groups. Opening the window goes through the same Click as a press, so the colours and the
 * visible page are set in one place.
 */
#include "ui/UpdateWnd.h"

#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "ui/WndRootTool.h"

namespace {
const bool kRegistered = engine::TypeRegistry::Component<UpdateWnd>("UpdateWnd")
                             .Field("ButtonGroup", &UpdateWnd::ButtonGroup)
                             .Field("TextGroup", &UpdateWnd::TextGroup)
                             .Field("Jump", &UpdateWnd::Jump)
                             .Done();

const engine::Color kChosen{0.233f, 0.3f, 0.415f, 1};
const engine::Color kOtherLabel{0.024f, 0.12f, 0.275f, 1};

int Count(const engine::NodeRef& group) {
    engine::Node* n = group.get();
    return n ? static_cast<int>(n->Children().size()) : 0;
}
}  // namespace

void UpdateWnd::FirstInitWnd() {
    for (int i = 0; i < Count(ButtonGroup); ++i)
        WndRootTool::SetCilck(ButtonGroup.get()->Children()[i], [this, i] { Click(i); });
}

// The last button is the newest page. With no buttons the index is -1 and Click's loop does not
// run.
void UpdateWnd::InitWnd() { Click(Count(ButtonGroup) - 1); }

void UpdateWnd::Click(int index) {
    const int pages = Count(TextGroup);
    for (int i = 0; i < Count(ButtonGroup); ++i) {
        engine::Node* button = ButtonGroup.get()->Children()[i];
        const bool chosen = i == index;
        WndRootTool::SetColor(button, chosen ? kChosen : engine::Color::white());
        if (!button->Children().empty())
            WndRootTool::SetColor(button->Children()[0],
                                  chosen ? engine::Color::white() : kOtherLabel);
        // A button beyond the last page still changes colour but has no page to switch.
        if (i < pages) WndRootTool::SetActive(TextGroup.get()->Children()[i], chosen);
    }
}
