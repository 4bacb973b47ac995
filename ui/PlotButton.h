#pragma once
#include "engine/core/NodeRef.h"

// An authored control that plays one of the assistant's tips when pressed.
struct PlotButton {
    engine::NodeRef button;
    int num = 0;
};
