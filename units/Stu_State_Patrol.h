#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "units/StuStateBase.h"

class Furniture_Base;

// Search: the student walks from one piece of her room's furniture to the next, pauses before
// each and operates it, turns toward faint sounds, and after each piece goes on, rests or leaves.
// As the hunter, or in a blackout, she walks straight at the player.
class Stu_State_Patrol : public StuStateBase {
public:
    std::optional<WaveInfo> lastWave;
    std::vector<engine::Handle<Furniture_Base>> furnitures;
    float waitTime = 0;
    bool arriveTarget = false;
    engine::Handle<AreaPoint> lastArea;
    int lastTime = -1000;
    engine::Vector3 lastRecordPos;
    int lagsCount = 0;

    explicit Stu_State_Patrol(StudentController* student);
    void Enter(UnitState oldId) override;
    void Exit(UnitState newId) override;
    void LoginFrame() override;
    bool CanSwitch() override;
    void Switch() override;
    void HaveWave(const WaveInfo& wave) override;
    void HaveFlash(StudentController* student) override;

private:
    void CreatCheckList();
    void MoveTarget();
    void DoorLock(AreaPoint* area);
    void LastRecord();
    Furniture_Base* First() const;
};
