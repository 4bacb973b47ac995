#pragma once
#include <string>
#include <vector>

#include "framework/KVP.h"
#include "units/UnitAudioState.h"

// One category of a student's voice lines: pairs of a clip path (under "Audio/") and its subtitle.
class UnitAudioData {
public:
    UnitAudioState Type = UnitAudioState::AVOID;
    std::vector<KVP<std::string, std::string>> Data;
};
