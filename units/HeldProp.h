#pragma once
#include "engine/math/Vector3.h"

class UnitController;

// What a unit asks of an item it picks up or puts down: how it sits in the hand and the item's
// own rules. Items implement it; one that does not sits at the hand as it is and is never used up.
class HeldProp {
public:
    virtual ~HeldProp() = default;
    virtual engine::Vector3 HoldAngle() const = 0;   // local Euler degrees in the hand
    virtual engine::Vector3 HoldVector() const = 0;  // local position in the hand
    virtual float HoldScale() const = 0;
    // True on pick-up when the item is used up at once.
    virtual bool Handle(UnitController* unit, bool isPickUp) = 0;
    // Another hand carries on with it; none of its rules runs, as it never left a hand.
    virtual void SetHolder(UnitController* unit) = 0;
    virtual void Dead() = 0;
};
