#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/core/Object.h"
#include "units/StuStateBase.h"

// Travel: the student chooses the next room (an interest, a sound, the player, her favourite or
// a neighbour), may teleport there, walks, and on arrival searches or rests. Between pipes and
// rooms she goes through the furniture that joins them.
class Stu_State_Move : public StuStateBase {
public:
    std::optional<WaveInfo> lastWave;
    engine::Vector3 lastRecordPos;
    int lagsCount = 0;
    engine::Handle<AreaPoint> targetArea;
    engine::Handle<AreaPoint> modifyArea;
    engine::Handle<AreaPoint> lastArea;
    bool lastAvoid = false;
    bool waveEnter = false;
    bool changeState = false;
    // A favourite room per identifier, or none while the rule does not hold.
    static const std::map<std::string, std::function<AreaPoint*(StudentController*)>>&
    specialTarget();

    explicit Stu_State_Move(StudentController* student);
    void Enter(UnitState oldId) override;
    void Exit(UnitState newId) override;
    void LoginFrame() override;
    bool CanSwitch() override;
    void Switch() override;
    bool CanMove(AreaPoint* area) override;
    void HaveWave(const WaveInfo& wave) override;
    void HaveFlash(StudentController* student) override;

private:
    AreaPoint* GetTargetArea();
    AreaPoint* SelectArea(const std::vector<AreaPoint*>& candidates);
    bool TryTeleporting(AreaPoint* area, engine::Vector3 point);
    void DoorLock(AreaPoint* area);
    void LastRecord();
    AreaPoint* Fallback(AreaPoint* mine);
    bool ColdAllows(AreaPoint* area) { return StuStateBase::CanMove(area); }
};
