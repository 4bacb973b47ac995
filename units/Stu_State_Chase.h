#pragma once
#include "units/StuStateBase.h"
#include "units/StuTerrorEnum.h"

// The chase: she runs after the player she has seen and jump-kills him within 2 m; losing sight
// of him she walks to where he was last and searches.
class Stu_State_Chase : public StuStateBase {
public:
    bool lossTarget = false;
    engine::Vector3 lastRecordPos;
    int lagsCount = 0;

    explicit Stu_State_Chase(StudentController* student);
    void Enter(UnitState oldId) override;
    void Exit(UnitState newId) override;
    void LoginFrame() override;
    bool CanSwitch() override;
    void Switch() override;
    // The weakness hint shown when a chase starts.
    static const char* Hint(StuTerrorEnum terror);

private:
    void Jump();
    void Look();
    void LastRecord();
};
