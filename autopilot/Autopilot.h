#pragma once
#include <memory>
#include <string>
#include <vector>

#include "autopilot/PilotHands.h"
#include "autopilot/PilotRoute.h"
#include "autopilot/PilotView.h"

class AreaPoint;
class Furniture_Wardrobe;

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
    // A new night has begun (a won night goes on into the next): what a style remembers of the
    // last one, its rooms and furniture included, is gone with its scene.
    virtual void NewNight() {}
    // Holds the look stick toward a point on the floor; true once he faces it within a few
    // degrees, the stick let go.
    bool TurnToward(const PilotView& view, engine::Vector3 point);
    // The signed turn, in degrees, from his facing to the point (positive to his right).
    static float TurnTo(const PilotView& view, engine::Vector3 point);

    // Walks the route: heads for its next corner and, when something operable stands in the way
    // (a closed door), works it. False once the route is walked.
    bool WalkAlong(const PilotView& view, PilotRoute& route);
    // The tablet, worked as a player does it: Q raises and lowers it, the minimap's camera
    // buttons and the device buttons are clicked. Each answers false while the last tablet action
    // is still settling (the tablet's animation, the devices' common cooldown).
    bool Ready(const PilotView& view) const { return view.now >= settledAt_; }
    bool ToggleTablet(const PilotView& view);
    bool ShowCamera(const PilotView& view, int index);
    bool PressDevice(const PilotView& view, const std::string& button);
    // The device button's label as the tablet shows it, "" when the tablet is down.
    static std::string DeviceLabel(const std::string& button);

    // Distance on the floor, heights left out.
    static float Flat(engine::Vector3 a, engine::Vector3 b);
    // The middle of a room's outline.
    static engine::Vector3 Centre(const AreaPoint* room);

    // Hiding places of a room (wardrobes, beds), nearest to the point first.
    static std::vector<Furniture_Wardrobe*> HidingPlaces(const AreaPoint* room,
                                                         engine::Vector3 from);
    // Walks up to the hiding place, looks at it until the operate button offers cover, and takes
    // it; true once he is hidden.
    bool GetIn(const PilotView& view, Furniture_Wardrobe* place);
    // Leaves cover through the operate button; true once he stands outside.
    bool GetOut(const PilotView& view);

    PilotHands hands;

private:
    PilotRoute hideRoute_;
    const Furniture_Wardrobe* hideTarget_ = nullptr;
    void Settle(const PilotView& view, float seconds) { settledAt_ = view.now + seconds; }
    float settledAt_ = 0;
    bool playing_ = false;
    engine::Vector3 lastPos_;
    float stuckSince_ = -1;
};
