#pragma once
#include <memory>
#include <string>
#include <vector>

#include "autopilot/PilotHands.h"
#include "autopilot/PilotView.h"

// A player at the controls who is not a person: before every frame it looks (PilotSenses) and
// answers through the input layer only (PilotHands), so it plays the windowed game as well as the
// headless one. A style is one subclass; Create refuses a name it does not know.
class Autopilot {
public:
    virtual ~Autopilot() = default;

    // Null for an unknown style.
    static std::unique_ptr<Autopilot> Create(const std::string& style);
    // The style names, in the order the usage lists them.
    static const std::vector<std::string>& Styles();

    // Before the frame runs: what changed on screen since the last frame, and the answer to it.
    void Apply(float now);

protected:
    virtual void Decide(const PilotView& view) = 0;
    // Holds the look stick toward a point on the floor; true once he faces it within a few
    // degrees, the stick let go.
    bool TurnToward(const PilotView& view, engine::Vector3 point);
    // The signed turn, in degrees, from his facing to the point (positive to his right).
    static float TurnTo(const PilotView& view, engine::Vector3 point);

    PilotHands hands;
};
