#pragma once
#include "framework/Seam.h"

// The night map's main light, served by the map root (Seam<MapLight>): it reads the brightness
// setting again when the settings are applied.
class MapLight {
public:
    virtual ~MapLight() = default;
    virtual void SetLightIntensity() = 0;
};
