#pragma once
#include "framework/Seam.h"

// The play screen's two groups of touch buttons, served by the play screen
// (Seam<PlayTouchButtons>): the settings show one group and hide the other.
class PlayTouchButtons {
public:
    virtual ~PlayTouchButtons() = default;
    virtual void ShowTouchGroup(bool newGroup) = 0;
};
