#pragma once

class NightUnit;

// A furniture's highlight while a unit aims at it. Furniture implements it; one that does not
// simply shows no highlight.
class FurnitureOutline {
public:
    virtual ~FurnitureOutline() = default;
    // Returns the highlight actually shown.
    virtual bool Outline(NightUnit* unit, bool state) = 0;
};
