#pragma once
#include "units/StuStateBase.h"

// Rest: stamina comes back with the room's warmth; the student may stare back into the camera
// the player watches her through, reacts to camera switches, sounds and the flashlight, and once
// rested chooses to search, travel or chase.
class Stu_State_Grand : public StuStateBase {
public:
    std::optional<WaveInfo> lastWave;
    engine::Vector3 lastWavePos;
    float lookMonitoCool = 0;

    explicit Stu_State_Grand(StudentController* student);
    void Enter(UnitState oldId) override;
    void Exit(UnitState newId) override;
    void LoginFrame() override;
    bool CanSwitch() override;
    void Switch() override;
    void HaveWave(const WaveInfo& wave) override;
    void HaveFlash(StudentController* student) override;

private:
    void ToCamera(AreaPoint* area);
    bool TryLookCamera();
};
