#pragma once
#include "engine/core/Object.h"
#include "units/StuStateBase.h"

class Furniture_Door;

// Breaking at a locked door: a fixed number of blows, each draining the night's power; before a
// blow she may slip past by teleport. Blows used up, she travels on; the door unlocked, she
// resumes what she was doing. An attacking student notices nothing else.
class Stu_State_Attack : public StuStateBase {
public:
    engine::Handle<Furniture_Door> door;
    int attackCount = 0;
    int attackState = 0;  // 0 ready, 1 a swing under way
    engine::Vector3 target;
    engine::Handle<AreaPoint> targetArea;

    explicit Stu_State_Attack(StudentController* student);
    void Enter(UnitState oldId) override;
    void Exit(UnitState newId) override;
    void LoginFrame() override;
    bool CanSwitch() override;
    void Switch() override;

private:
    void TryAttack();
    bool CanAttack() const;
    void DoorUnLock(AreaPoint* area);
};
