#pragma once
#include "units/StuStateBase.h"

// The stalk: she creeps up behind a player busy with the tablet or crawling away, at half speed,
// and strikes after a wait or within 1 m, unless he turns to face her.
class Stu_State_Kill : public StuStateBase {
public:
    float waitTime = 0;
    bool lossTarget = false;

    explicit Stu_State_Kill(StudentController* student);
    void Enter(UnitState oldId) override;
    void Exit(UnitState newId) override;
    void LoginFrame() override;
    bool CanSwitch() override;
    void Switch() override;
};
