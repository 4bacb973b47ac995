#include "autopilot/HiderPilot.h"

#include "furniture/Furniture_Wardrobe.h"

namespace {
// A student seen or heard this close sends him into cover; this long without one lets him out.
constexpr float kNear = 14, kQuiet = 20;
// How fresh a sighting or a noise must be to count.
constexpr float kFresh = 2;

}  // namespace

void HiderPilot::Decide(const PilotView& view) {
    if (!view.playing) return;
    memory_.Take(view);
    if (!room_) room_ = view.area;
    const bool threat = memory_.Near(view.now, view.pos, kNear, kFresh);
    if (threat) quietSince_ = view.now;
    if (memory_.ridden()) {
        hands.Move({});
        hands.Look({});
        return;
    }
    if (view.now - quietSince_ < kQuiet || threat) {
        const auto places = HidingPlaces(room_, view.pos);
        if (!places.empty()) GetIn(view, places.front());
        return;
    }
    if (GetOut(view)) {
        hands.Move({});
        hands.Look({});
    }
}
