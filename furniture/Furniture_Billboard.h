#pragma once
#include <string>
#include <vector>

#include "furniture/Furniture_Base.h"

// A notice board: reading it posts its messages to the tablet's messenger and raises the tablet.
class Furniture_Billboard : public Furniture_Base {
public:
    std::string messageName;
    std::vector<std::string> messages;
    bool canClear = true;

    void Operate() override;
};
