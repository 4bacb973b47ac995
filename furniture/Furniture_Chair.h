#pragma once
#include "furniture/Furniture_Table.h"

// A table anyone may take from: students even while their hands just changed, never with full
// hands; the player whenever there is something to put down or pick up.
class Furniture_Chair : public Furniture_Table {
public:
    bool CanOperate(NightUnit* unit) override;
};
