#pragma once
#include <string>

namespace engine {

// A named call made when a state's playback passes `time` (normalised: 0 start, 1 clip end).
struct AnimEvent {
    float time = 1;
    std::string function;
};

}  // namespace engine
