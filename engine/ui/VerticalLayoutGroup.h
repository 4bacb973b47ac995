/*
 * Fixes the LinearLayoutGroup constructor flag to true and adds nothing else.
 */
#pragma once
#include "engine/ui/LinearLayoutGroup.h"

namespace engine::ui {

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

}  // namespace engine::ui
