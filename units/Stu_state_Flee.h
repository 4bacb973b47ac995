#pragma once
#include "units/StuStateBase.h"

// Flight: frightened, she runs (or teleports) to a distant room, drops what she carries, and
// comes out of it exhausted and a little more resistant.
class Stu_state_Flee : public StuStateBase {
public:
    float time = 0;

    explicit Stu_state_Flee(StudentController* student);
    void Enter(UnitState oldId) override;
    void Exit(UnitState newId) override;
    void LoginFrame() override;
    void Switch() override;

private:
    void TryDown();
    AreaPoint* Destination();
};
