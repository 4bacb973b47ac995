#pragma once
#include <string>
#include <vector>

#include "framework/Rank.h"
#include "units/StuFlagEnum.h"
#include "units/StuTerrorEnum.h"

// A student's grades and preferences, authored as {"asset": "UnitAttrData_SO", ...}. Shared by
// every copy of her definition and never changed during play.
class UnitAttrData_SO {
public:
    int AttrValue = 0;  // sum of the grades, for display
    Rank E_physical = Rank::E;
    Rank E_physicalMax = Rank::E;
    Rank E_ignoble = Rank::E;
    Rank E_mysterious = Rank::E;
    Rank E_speed = Rank::E;
    Rank E_attackSpeed = Rank::E;
    Rank E_surprise = Rank::E;
    Rank E_sightRange = Rank::E;
    int avoidancePriority = 0;  // unique per student, or agents push each other about
    float size = 0.5f;
    float jumpWaitTime = 3;
    StuTerrorEnum terrorType = StuTerrorEnum::Flash;
    std::vector<StuFlagEnum> flags;
    std::vector<std::string> path_s;  // preferred room names
    std::vector<std::string> preferenceProp;
    std::vector<std::string> preferenceFurniture;
    std::vector<std::string> taskFurniture;
    std::vector<std::string> taskProp;
    std::vector<std::string> noThreatProp;
    std::vector<std::string> ignoreProp;
    std::string ShowSkill;
    std::string ShowPurifer;
    std::string ShowReWard;
    std::string ShowOther;
    std::vector<std::string> ShowNoThreatProp;

    bool HasFlag(StuFlagEnum flag) const;
};
