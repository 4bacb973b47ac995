#pragma once
#include <map>
#include <string>

#include "furniture/Prop_Base.h"

// What items do for the player, keyed by identifier and "_Up", "_Down" or "_Update"; true means
// he used it up.
class PropPlayerRules {
public:
    static std::map<std::string, Prop_Base::PlayerRule> Table();
};
