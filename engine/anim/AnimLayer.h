#pragma once
#include <string>
#include <vector>

#include "engine/anim/AnimState.h"

namespace engine {

struct AnimLayer {
    std::string name;
    std::string defaultState;  // empty: the first state
    std::vector<AnimState> states;
};

}  // namespace engine
