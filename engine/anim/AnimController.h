#pragma once
#include <string>
#include <vector>

#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimLayer.h"
#include "engine/anim/AnimParameter.h"

namespace engine {

// The authored description of an animator: its clips, float parameters and layers of states.
struct AnimController {
    std::vector<AnimClip> clips;
    std::vector<AnimParameter> parameters;
    std::vector<AnimLayer> layers;

    const AnimClip* FindClip(const std::string& name) const;
    // The first problem found, naming the layer, state, clip or parameter at fault; "" when sound.
    std::string Validate() const;
};

}  // namespace engine
