#include "autopilot/Autopilot.h"

#include <cmath>

#include "autopilot/PassivePilot.h"
#include "autopilot/PilotSenses.h"

namespace {
// Within this many degrees he counts as facing a point; the head turns about 1.3 a frame.
constexpr float kFacing = 3;
}  // namespace

const std::vector<std::string>& Autopilot::Styles() {
    static const std::vector<std::string> styles = {"passive"};
    return styles;
}

std::unique_ptr<Autopilot> Autopilot::Create(const std::string& style) {
    if (style == "passive") return std::make_unique<PassivePilot>();
    return nullptr;
}

void Autopilot::Apply(float now) {
    hands.BeginFrame();
    const PilotView view = PilotSenses::Look(now);
    if (!view.playing) hands.Release();
    Decide(view);
}

float Autopilot::TurnTo(const PilotView& view, engine::Vector3 point) {
    const float dx = point.x - view.pos.x, dz = point.z - view.pos.z;
    if (dx * dx + dz * dz < 1e-6f) return 0;
    const float want = std::atan2(dx, dz);
    const float have = std::atan2(view.forward.x, view.forward.z);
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
    hands.Look({turn > 0 ? 1.0f : -1.0f, 0});
    return false;
}
