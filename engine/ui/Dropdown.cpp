/*
 * Keeps a selected index into a list of options, shows it in a caption, and opens a temporary list
 * to choose from. A click toggles between Show and Hide; choosing an item closes the list and goes
 * through SetValue. Every change to the index or options ends in RefreshShownValue, so the caption
 * follows.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

namespace engine::ui {

// With three options, 7 becomes 2 and -4 becomes 0. With none the result is -1, meaning nothing is
// selected.
int Dropdown::Constrain(int v) const {
    if (options.empty()) return -1;
    return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int v) {
    SetNotifying(onValueChanged, value_, [&] { SetValueWithoutNotify(v); });
}

void Dropdown::SetValueWithoutNotify(int v) {
    value_ = Constrain(v);
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = -1;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    // Only an unset index moves to the first option; an existing choice survives the append.
    if (value_ < 0) value_ = Constrain(0);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Text* caption = captionText ? captionText->GetComponent<Text>() : nullptr;
    if (caption)
        caption->SetText(value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_]
                                                                                  : "");
}

// The list hangs under the control but lives at the end of the canvas so it draws above later
// rows; an invisible blocker behind it takes any press elsewhere and closes it.
void Dropdown::Show() {
    const RectTransform* self = RectTransform::Of(node());
    const Canvas* canvas = node()->GetComponentInParent<Canvas>();
    if (IsExpanded() || !self || !canvas) return;
    // The listeners hold a handle instead of this, as the blocker and list sit under the canvas
    // and may outlive the dropdown.
    Handle<Dropdown> handle(this);
    Node* blocker = UIFactory::Stretch(canvas->node(), node()->name() + " Blocker")->node();
    UIFactory::AddImage(blocker, Color::clear());
    blocker->AddComponent<Button>()->onClick.AddListener([handle] {
        if (Dropdown* d = handle.Get()) d->Hide();
    });
    const float width = self->rect().width;
    RectTransform* list = UIFactory::Rect(node(), node()->name() + " List", {0, 0}, {0, 0}, {0, 0},
                                          {width, itemHeight * static_cast<float>(options.size())});
    list->pivot = {0, 1};
    UIFactory::AddImage(list->node(), listColor);
    list->SetParent(canvas->node(), true);
    for (std::size_t i = 0; i < options.size(); ++i) {
        // Rows are centred half a row further down each time: with itemHeight 30, items 0 and 1
        // sit at -15 and -45, each 26 high.
        RectTransform* item = UIFactory::Rect(
            list->node(), "Item " + std::to_string(i), {0, 1}, {1, 1},
            {0, -itemHeight * (static_cast<float>(i) + 0.5f)}, {-8, itemHeight - 4});
        UIFactory::AddImage(item->node(), itemColor);
        auto* button = item->node()->AddComponent<Button>();
        UIFactory::Label(item->node(), "Text", options[i], fontSize,
                         static_cast<int>(i) == value_ ? Color(1, 0.85f, 0.4f, 1) : Color::white());
        const int index = static_cast<int>(i);
        button->onClick.AddListener([handle, index] {
            if (Dropdown* d = handle.Get()) {
                // Closing first means value listeners run after the list is gone, and d is not
                // touched once they have run.
                d->Hide();
                d->SetValue(index);
            }
        });
    }
    list_ = list->node();
    blocker_ = blocker;
}

// Does nothing when no list is open, so it can be called at any time. Each part is deactivated
// before Destroy, and its handle is cleared for the next Show.
void Dropdown::Hide() {
    for (Handle<Node>* part : {&list_, &blocker_}) {
        if (Node* n = part->Get()) {
            n->SetActive(false);
            Object::Destroy(n);
        }
        *part = nullptr;
    }
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Awake() {
    Selectable::Awake();
    // Brings an index set before waking into range, without notifying listeners.
    value_ = Constrain(value_);
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The open list is a child of the canvas, not of this node, so it has to be closed explicitly
    // here.
    Hide();
}

}  // namespace engine::ui
