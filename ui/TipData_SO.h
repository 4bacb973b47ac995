#pragma once
#include <string>
#include <vector>

#include "framework/KVP.h"

// One tip of the assistant, authored as {"asset": "TipData_SO", ...}: its lines, each a text and
// the name of its voice clip under Audio/, and the picture shown beside them (a sprite path).
class TipData_SO {
public:
    std::vector<KVP<std::string, std::string>> list;
    std::string image;
};
