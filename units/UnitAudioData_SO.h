#pragma once
#include <string>
#include <vector>

#include "framework/KVP.h"
#include "units/UnitAudioData.h"

// A student's voice lines by category, authored as {"asset": "UnitAudioData_SO", ...}.
class UnitAudioData_SO {
public:
    std::vector<UnitAudioData> data;

    // The lines of the first entry of that category, or null when there is none.
    const std::vector<KVP<std::string, std::string>>* operator[](UnitAudioState type) const;
};
