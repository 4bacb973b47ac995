#pragma once
#include "framework/Seam.h"

// The touch sticks' layout, served by the touch controls (Seam<TouchLayout>); the settings pick it.
class TouchLayout {
public:
    virtual ~TouchLayout() = default;
    // True: the new layout; false: the old one.
    virtual void SetMode(bool newLayout) = 0;
};
