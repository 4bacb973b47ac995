#pragma once
#include "units/StuStateBase.h"

// Her side of the jump scare the night controller started: she faces the player and plays the
// kill from the front or behind. It lasts until the night ends.
class Stu_State_Jump : public StuStateBase {
public:
    explicit Stu_State_Jump(StudentController* student);
    void Enter(UnitState oldId) override;
    void Exit(UnitState) override {}
    void Switch() override {}
};
