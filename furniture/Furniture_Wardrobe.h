#pragma once
#include <string>

#include "furniture/Furniture_Base.h"

class PlayerController;
class StudentController;

// A hiding place (a wardrobe, the space under a bed). The player gets in and out with E; a student
// searching it while he hides inside kills him, otherwise she only makes its noise. relatedTrans
// is the spot the player is moved to. inOperate means occupied.
class Furniture_Wardrobe : public Furniture_Base {
public:
    float cameraCilpMin = 0.2f;
    bool allowRotate = false;
    std::string animName;

    void Look(NightUnit* player) override;
    void Operate() override;
    void InOperateUpdate() override;

private:
    void PlayerOperate(PlayerController* player);
    void GetIn(PlayerController* player);
    void Hidden(PlayerController* player);
    void GetOut(PlayerController* player);
    void StudentOperate(StudentController* stu);
};
