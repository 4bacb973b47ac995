#pragma once
#include "autopilot/Autopilot.h"

// The careless player: he stays where the night put him and never raises the tablet. He only
// turns his head toward a noise close by, as anyone would.
class PassivePilot : public Autopilot {
protected:
    void Decide(const PilotView& view) override;
};
