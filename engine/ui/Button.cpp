/*
 * Runs the click listeners only while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) Click();
}

}  // namespace engine::ui
