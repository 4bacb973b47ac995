#pragma once
#include <string>
#include <vector>

#include "engine/anim/AnimEvent.h"

namespace engine {

struct AnimState {
    std::string name;
    std::string clip;  // empty: a state without motion that lasts one second
    float speed = 1;
    bool loop = false;
    std::string speedParameter;  // float parameter that multiplies the speed; empty for none
    std::vector<AnimEvent> events;
};

}  // namespace engine
