/*
 * Keeps an on/off value and enables or disables the mark's graphic to match, with clicks going
 * through the same SetIsOn as code while Awake syncs the mark without an event.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Node.h"

namespace engine::ui {

void Toggle::SetIsOn(bool on) {
    SetNotifying(onValueChanged, isOn_, [&] { SetIsOnWithoutNotify(on); });
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    RefreshGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Awake() {
    Selectable::Awake();
    RefreshGraphic();
}

void Toggle::RefreshGraphic() {
    if (Graphic* g = graphic ? graphic->GetComponent<Graphic>() : nullptr) g->SetEnabled(isOn_);
}

}  // namespace engine::ui
