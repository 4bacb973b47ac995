#pragma once
#include <string>

namespace engine {

// A float parameter with the value it starts from.
struct AnimParameter {
    std::string name;
    float value = 0;
};

}  // namespace engine
