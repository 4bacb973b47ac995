#pragma once
// What scripted play does to the UI: press, release or click a widget by its node path below a
// canvas, window name first ("PlayWnd/monitoring"). The events go to that node as if nothing
// covered it, and the control's own rules (interactable, active) still apply.
#include <cstdint>
#include <string>

#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class UIScript {
public:
    // False with `error` naming the path when no active node is there.
    static bool ClickPath(const std::string& path, std::string& error);
    // Hold and let go separately (a touch held on a stick or the messenger button).
    static bool PressPath(const std::string& path, std::string& error,
                          std::int64_t pointerId = PointerEventData::kMouse);
    static bool ReleasePath(const std::string& path, std::string& error,
                            std::int64_t pointerId = PointerEventData::kMouse);
};

}  // namespace engine::ui
