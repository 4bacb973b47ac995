#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

// Where a furniture or item template would rather be placed at night start; read once, then removed.
class CreatObjectRule : public engine::Component {
public:
    std::vector<std::string> priorityArea;   // area base names to prefer
    std::vector<std::string> exclusionArea;  // area base names to avoid
};
