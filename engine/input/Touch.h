#pragma once
#include <cstdint>

#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

// One finger on the screen as seen in the current frame.
struct Touch {
    std::int64_t id = 0;  // stable while the finger stays down
    Vector2 position;     // window pixels, origin top-left
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
