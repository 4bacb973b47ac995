/*
 * Builds the mask of claimed event kinds from the current listener counts at each call, so adding
 * or removing a listener changes the answer at once.
 */
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

unsigned PointerEvents::HandledPointerEvents() const {
    unsigned mask = 0;
    if (onDown.ListenerCount()) mask |= kPointerDown;
    if (onUp.ListenerCount()) mask |= kPointerUp;
    if (onClick.ListenerCount()) mask |= kPointerClick;
    if (onDrag.ListenerCount()) mask |= kPointerDrag;
    if (onEnter.ListenerCount()) mask |= kPointerEnter;
    if (onExit.ListenerCount()) mask |= kPointerExit;
    return mask;
}

}  // namespace engine::ui
