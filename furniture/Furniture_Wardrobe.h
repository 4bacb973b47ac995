#pragma once
#include <string>

#include "furniture/Furniture_Base.h"

// A hiding place; relatedTrans is the spot the player is moved to.
class Furniture_Wardrobe : public Furniture_Base {
public:
    float cameraCilpMin = 0.2f;
    bool allowRotate = false;
    std::string animName;
};
