#pragma once
#include <string>

namespace engine {

// An authored motion: only its name and length matter to the rules; the renderer poses from it.
struct AnimClip {
    std::string name;
    float length = 1;  // seconds at speed 1
};

}  // namespace engine
