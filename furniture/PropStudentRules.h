#pragma once
#include <map>
#include <string>

#include "furniture/Prop_Base.h"

// What items do to the student who takes them, keyed by identifier and "_Up" or "_Update".
// Rules run only for a student related to the item; true means she used it up.
class PropStudentRules {
public:
    static std::map<std::string, Prop_Base::StudentRule> Table();
};
