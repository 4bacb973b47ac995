#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "map/NightUnit.h"

class Furniture_Table;

// A portable item. Its identifier keys the per-item rules.
class Prop_Base : public engine::Behaviour {
public:
    std::string propName;
    std::string showName;
    // The table it lies on, or none.
    engine::Handle<Furniture_Table> table;
    // The student the item came with, if any.
    NightUnitRef relatedUnit;
};
