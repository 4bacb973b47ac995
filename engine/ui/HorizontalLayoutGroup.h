#pragma once
#include "engine/ui/LinearLayoutGroup.h"

namespace engine::ui {

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

}  // namespace engine::ui
