#pragma once
#include "furniture/Furniture_Base.h"

// A door any unit opens by walking through; a room's lock shows its barrier (relatedTrans).
class Furniture_Door : public Furniture_Base {
public:
    bool lockDoor = false;
    bool forward = false;  // the current user came from the front side

    bool LockDoor() const { return lockDoor; }
    // Only a door with a barrier node can be locked.
    void SetLockDoor(bool v);
    bool allowLockDoor() const { return relatedTrans.get() != nullptr; }

    bool CanOperate(NightUnit* unit) override;
    void Operate() override;
    void InOperateUpdate() override;
    void Awake() override;
};
