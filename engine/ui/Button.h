#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Button : public Selectable {
public:
    UIEvent<> onClick;

    // Runs the listeners as a real click would, whatever the interactable flag says.
    void Click() { onClick.Invoke(); }

    unsigned HandledPointerEvents() const override {
        return Selectable::HandledPointerEvents() | kPointerClick;
    }
    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace engine::ui
