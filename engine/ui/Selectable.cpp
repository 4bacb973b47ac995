/*
 * Turns pointer and lifecycle callbacks into a colour on one graphic. Each callback sets the
 * hovered or pressed flag where it needs to, then calls RefreshTint, which derives the tint afresh
 * from the flags. IsInteractable is the wider test, adding the live state and canvas groups, and
 * it gates presses here.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    // Drops a press in progress, so switching the control back on before the release doesn't bring
    // back the pressed colour.
    if (!on) pressed_ = false;
    RefreshTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::InteractableAt(node());
}

unsigned Selectable::HandledPointerEvents() const {
    return kPointerDown | kPointerUp | kPointerEnter | kPointerExit;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    pressed_ = IsInteractable();
    RefreshTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    RefreshTint();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    hovered_ = true;
    RefreshTint();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    hovered_ = false;
    RefreshTint();
}

void Selectable::Awake() { RefreshTint(); }

void Selectable::OnEnable() { RefreshTint(); }

void Selectable::OnDisable() {
    hovered_ = pressed_ = false;
    RefreshTint();
}

void Selectable::RefreshTint() {
    Node* target = targetGraphic ? targetGraphic.get() : node();
    Graphic* g = target ? target->GetComponent<Graphic>() : nullptr;
    if (!g) return;
    g->tint = !interactable_ ? disabledColor
              : pressed_     ? pressedColor
              : hovered_     ? highlightedColor
                             : normalColor;
}

}  // namespace engine::ui
