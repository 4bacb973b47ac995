#pragma once
// Pointer callbacks for any node, for code that wants the raw events (sticks, hover marks).
// It only claims the kinds that have listeners, so a click still reaches a button above it.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class PointerEvents : public Component, public PointerHandler {
public:
    UIEvent<const PointerEventData&> onDown, onUp, onClick, onDrag, onEnter, onExit;

    unsigned HandledPointerEvents() const override;
    void OnPointerDown(const PointerEventData& e) override { onDown.Invoke(e); }
    void OnPointerUp(const PointerEventData& e) override { onUp.Invoke(e); }
    void OnPointerClick(const PointerEventData& e) override { onClick.Invoke(e); }
    void OnDrag(const PointerEventData& e) override { onDrag.Invoke(e); }
    void OnPointerEnter(const PointerEventData& e) override { onEnter.Invoke(e); }
    void OnPointerExit(const PointerEventData& e) override { onExit.Invoke(e); }
};

}  // namespace engine::ui
