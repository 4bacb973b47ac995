/*
 * While play runs, turns his head toward the first noise listed.
 */
#include "autopilot/PassivePilot.h"

void PassivePilot::Decide(const PilotView& view) {
    if (!view.playing || view.heard.empty()) {
        hands.Look({});
        return;
    }
    TurnToward(view, view.heard.front());
}
