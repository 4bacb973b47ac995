#pragma once
#include "engine/render/RenderServer.h"
#include "units/StuStateBase.h"

// Her side of the jump scare the night controller started: she faces the player and plays the
// kill from the front or behind; from the front the player's camera is pulled to her face every
// frame. It lasts until the night ends.
class Stu_State_Jump : public StuStateBase {
public:
    explicit Stu_State_Jump(StudentController* student);
    void Enter(UnitState oldId) override;
    void In() override;
    void Exit(UnitState) override {}
    void Switch() override {}

private:
    float scareTime = -1;  // seconds into the close-up; below 0 while none runs
    engine::Pose cameraStart;
};
