#pragma once
#include "units/StuStateBase.h"

// The final hunt once the power is gone: she stands before the player and jump-kills him after
// a wait of 16 to 29 s, unless the night is left for a menu first.
class Stu_State_Deadline : public StuStateBase {
public:
    float waitTime = 0;

    explicit Stu_State_Deadline(StudentController* student);
    void Enter(UnitState oldId) override;
    void Exit(UnitState) override {}
    bool CanSwitch() override;
    void Switch() override;
};
