/*
 * Turns what a style wants into stick, key and click input, one frame at a time. Apply takes a
 * fresh view and passes it to the style's Decide, which calls the helpers here. The helpers do not
 * block: each does a small step and reports whether its goal is reached, so a style calls it again
 * on later frames. What must last between frames is kept in settledAt_, stuckSince_, lastPos_ and
 * the hiding route.
 */
#include "autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "autopilot/CarefulPilot.h"
#include "autopilot/ErrandPilot.h"
#include "autopilot/HiderPilot.h"
#include "autopilot/PassivePilot.h"
#include "autopilot/PilotSenses.h"
#include "engine/core/Node.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIServer.h"
#include "furniture/Furniture_Wardrobe.h"
#include "map/AreaPoint.h"
#include "ui/MonitoWnd.h"

namespace {
// Within this many degrees he counts as facing a point; the head turns about 1.3 a frame.
constexpr float kFacing = 3;
// He walks on while the corner is within this of straight ahead.
constexpr float kWalkCone = 35;
// The tablet takes a third of a second to come up and its devices refuse presses for 0.2 s after
// that and 0.2 s apart.
constexpr float kTabletSettle = 0.7f, kDeviceSettle = 0.3f;
// Standing still this long while walking means something is in the way.
constexpr float kStuck = 0.5f;
const char* kCameraButtons = "MonitoWnd/minMapFrame/minMapRoot/cameras/";
const char* kDeviceButtons = "MonitoWnd/btnGroup/";
// The operate button's offers of a hiding place.
const char* kTakeCover = "进入掩体";
const char* kLeaveCover = "离开掩体";
// Where he stands to get into a hiding place: this far in front of it.
constexpr float kCoverFront = 1.3f;
// How far the head tips down a frame while looking for a low hiding place.
constexpr float kLookDown = -1;
}  // namespace

const std::vector<std::string>& Autopilot::Styles() {
    // Create tests for these same four names, so a new style has to be added in both places.
    static const std::vector<std::string> styles = {"passive", "careful", "hider", "errand"};
    return styles;
}

std::unique_ptr<Autopilot> Autopilot::Create(const std::string& style) {
    if (style == "passive") return std::make_unique<PassivePilot>();
    if (style == "careful") return std::make_unique<CarefulPilot>();
    if (style == "hider") return std::make_unique<HiderPilot>();
    if (style == "errand") return std::make_unique<ErrandPilot>();
    return nullptr;
}

void Autopilot::Apply(float now) {
    hands.BeginFrame();
    const PilotView view = PilotSenses::Look(now);
    if (!view.playing) hands.Release();
    // NewNight fires only on the step from not playing to playing, and before Decide, so the style
    // has dropped its old pointers when it sees the new night. Decide also runs outside play, so a
    // style has to check view.playing itself.
    if (view.playing && !playing_) NewNight();
    playing_ = view.playing;
    Decide(view);
}

float Autopilot::TurnTo(const PilotView& view, engine::Vector3 point) {
    const float dx = point.x - view.pos.x, dz = point.z - view.pos.z;
    // A point within a thousandth of a unit on the floor has no usable direction and counts as
    // faced.
    if (dx * dx + dz * dz < 1e-6f) return 0;
    const float want = std::atan2(dx, dz);
    const float have = std::atan2(view.forward.x, view.forward.z);
    // The difference of two angles can pass half a circle, so it is wrapped to the shorter way
    // round: want 170 and have -170 give 340, which becomes -20.
    float turn = (want - have) * 180.0f / 3.14159265f;
    while (turn > 180) turn -= 360;
    while (turn < -180) turn += 360;
    return turn;
}

bool Autopilot::TurnToward(const PilotView& view, engine::Vector3 point) {
    const float turn = TurnTo(view, point);
    if (std::abs(turn) <= kFacing) {
        hands.Look({});
        return true;
    }
    // The stick is pushed fully to one side. The facing window is 6 degrees wide in all, more than
    // one frame's turn, so the head does not swing back and forth across it.
    hands.Look({turn > 0 ? 1.0f : -1.0f, 0});
    return false;
}

bool Autopilot::WalkAlong(const PilotView& view, PilotRoute& route) {
    engine::Vector3 corner;
    if (!route.Next(view.pos, corner)) {
        hands.Move({});
        hands.Look({});
        return false;
    }
    const float turn = TurnTo(view, corner);
    TurnToward(view, corner);
    // Outside the cone he turns on the spot, which the check below does not count as being stuck.
    const bool ahead = std::abs(turn) < kWalkCone;
    hands.Move({0, ahead ? 1.0f : 0.0f});
    engine::Vector3 moved = view.pos - lastPos_;
    moved.y = 0;
    lastPos_ = view.pos;
    if (!ahead || moved.magnitude() > 0.005f) {
        stuckSince_ = -1;
        return true;
    }
    if (stuckSince_ < 0) stuckSince_ = view.now;
    // With no operate label the timer keeps running, so E is tapped on the first frame that offers
    // something. The reset then gives a door another half second to open before the next tap.
    if (view.now - stuckSince_ > kStuck && !view.operateLabel.empty()) {
        hands.Tap(engine::Key::E);
        stuckSince_ = -1;
    }
    return true;
}

bool Autopilot::ToggleTablet(const PilotView& view) {
    if (!Ready(view)) return false;
    hands.Tap(engine::Key::Q);
    // Ready compares against this one time for every tablet action and for getting in and out of
    // cover. A toggle at 10.0 holds them all back until 10.7.
    Settle(view, kTabletSettle);
    return true;
}

bool Autopilot::ShowCamera(const PilotView& view, int index) {
    if (!Ready(view) || !view.tabletUp) return false;
    // True comes only once the view itself shows this camera; the click below still answers false,
    // so the caller asks again.
    if (view.camera == index) return true;
    hands.Click(kCameraButtons + std::to_string(index));
    Settle(view, kDeviceSettle);
    return false;
}

bool Autopilot::PressDevice(const PilotView& view, const std::string& button) {
    if (!Ready(view) || !view.tabletUp) return false;
    const bool pressed = hands.Click(kDeviceButtons + button);
    Settle(view, kDeviceSettle);
    return pressed;
}

std::string Autopilot::DeviceLabel(const std::string& button) {
    if (!MonitoWnd::State()) return "";
    engine::Node* n = engine::ui::UIServer::Get().FindPath(kDeviceButtons + button + "/label");
    auto* text = n && n->activeInHierarchy() ? n->GetComponent<engine::ui::Text>() : nullptr;
    return text ? text->text() : "";
}

float Autopilot::Flat(engine::Vector3 a, engine::Vector3 b) {
    a.y = b.y = 0;
    return (a - b).magnitude();
}

engine::Vector3 Autopilot::Centre(const AreaPoint* a) {
    engine::Vector3 sum;
    // This is the mean of the outline's corners, not its centre of area, so closely spaced corners
    // pull it their way. A room without corners falls back to its node's position.
    for (engine::Vector2 p : a->points) sum = sum + a->ToWorld(p);
    return a->points.empty() ? a->node()->position()
                             : sum * (1.0f / static_cast<float>(a->points.size()));
}

std::vector<Furniture_Wardrobe*> Autopilot::HidingPlaces(const AreaPoint* room,
                                                         engine::Vector3 from) {
    std::vector<Furniture_Wardrobe*> out;
    engine::Node* root = room ? room->ObjectRoot.get() : nullptr;
    if (!root) return out;
    out = root->GetComponentsInChildren<Furniture_Wardrobe>();
    auto dist = [&](const Furniture_Wardrobe* w) { return Flat(w->node()->position(), from); };
    // Places at equal distance keep the order in which the node tree gave them.
    std::stable_sort(out.begin(), out.end(), [&](auto* a, auto* b) { return dist(a) < dist(b); });
    return out;
}

bool Autopilot::GetIn(const PilotView& view, Furniture_Wardrobe* place) {
    if (view.hiding) {
        // Forgetting the target makes the next GetIn plan a new route, even to the same place.
        hideTarget_ = nullptr;
        return true;
    }
    // The route is planned only when the place changes; later calls go on along it.
    if (hideTarget_ != place) {
        hideTarget_ = place;
        const engine::Node* n = place->node();
        hideRoute_.Plan(view.pos, n->position() + n->forward() * kCoverFront);
    }
    if (WalkAlong(view, hideRoute_)) return false;
    if (view.operateLabel.find(kTakeCover) != std::string::npos) {
        hands.Look({});
        // The tap is not repeated while it settles, since a second E could act on whatever the
        // button offers next. Success is reported only when view.hiding turns true.
        if (Ready(view)) {
            hands.Tap(engine::Key::E);
            Settle(view, kTabletSettle);
        }
        return false;
    }
    // Facing it, the head tips down until the button offers it (a bed lies low).
    if (TurnToward(view, place->CenterPos())) hands.Look({0, kLookDown});
    return false;
}

bool Autopilot::GetOut(const PilotView& view) {
    if (!view.hiding) return true;
    hands.Look({});
    // E works whatever the button offers, so it is tapped only while the label offers the way out.
    if (Ready(view) && view.operateLabel.find(kLeaveCover) != std::string::npos) {
        hands.Tap(engine::Key::E);
        Settle(view, kTabletSettle);
    }
    return false;
}
