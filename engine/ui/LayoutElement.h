#pragma once
// Overrides what a layout group reads from a child. Negative values mean "not set".
#include "engine/core/Component.h"

namespace engine::ui {

class LayoutElement : public Component {
public:
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    bool ignoreLayout = false;
};

}  // namespace engine::ui
