#pragma once
#include <string>

#include "engine/core/NodeRef.h"

// One authored button-to-window transition of a window's Jump list.
struct JumpInfo {
    engine::NodeRef button;
    // A window's node or any plain node.
    engine::NodeRef window;
    bool state = true;
    std::string clip;
    std::string animName;
    // Closing with an animation hides the node this long after the press; 0 or less never.
    float delayTime = 0;
};
