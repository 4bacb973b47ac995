#pragma once
// One pointer event as widgets see it. Positions are screen pixels, y up, origin bottom-left.
#include <cstdint>

#include "engine/math/Vector2.h"

namespace engine::ui {

struct PointerEventData {
    static constexpr std::int64_t kMouse = -1;

    std::int64_t pointerId = kMouse;  // touches carry their finger id
    Vector2 position;
    Vector2 delta;          // since the previous event of this pointer
    Vector2 pressPosition;  // where it went down
};

}  // namespace engine::ui
