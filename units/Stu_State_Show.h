#pragma once
#include "units/StuStateBase.h"

// On display: a farewell, a jump scare, a ride on the player's back, furniture carrying her. She
// does nothing until another rule sets her state.
class Stu_State_Show : public StuStateBase {
public:
    explicit Stu_State_Show(StudentController* student)
        : StuStateBase(student, UnitState::Show, false) {}
    void Enter(UnitState) override {}
    void Exit(UnitState) override {}
    void Switch() override {}
};
