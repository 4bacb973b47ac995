#pragma once
#include "autopilot/Autopilot.h"
#include "autopilot/PilotMemory.h"

// The hider: he keeps to the room the night put him in, never touches the tablet or the light,
// and gets into its nearest hiding place as soon as he sees or hears a student close, coming out
// once all has been quiet for a while. Between passive and careful: he uses the furniture and
// nothing that costs power.
class HiderPilot : public Autopilot {
protected:
    void Decide(const PilotView& view) override;
    void NewNight() override { *this = HiderPilot(); }

private:
    PilotMemory memory_;
    const AreaPoint* room_ = nullptr;
    float quietSince_ = 0;
};
