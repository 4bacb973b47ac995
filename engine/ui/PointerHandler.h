#pragma once
// Implemented by components that take pointer events. An event goes to the nearest node, from
// the one hit upwards, with a live handler that declares it; enter and exit go to every handler
// on the way.
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

enum PointerEventKind : unsigned {
    kPointerDown = 1,
    kPointerUp = 2,
    kPointerClick = 4,
    kPointerDrag = 8,
    kPointerEnter = 16,
    kPointerExit = 32,
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual unsigned HandledPointerEvents() const = 0;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
};

}  // namespace engine::ui
