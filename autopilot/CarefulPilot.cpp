#include "autopilot/CarefulPilot.h"

#include <algorithm>

#include "engine/input/KeyCode.h"
#include "framework/Tool.h"
#include "map/AreaPoint.h"
#include "map/BattleManager.h"
#include "map/MapRoot.h"

namespace {
// Seconds a sighting or a noise keeps him on guard, and how long the lock outlasts the threat.
constexpr float kSightFresh = 30, kNoiseFresh = 6, kLockHold = 15;
// Rooms between a student and his: this near, she could be at his door before the next sweep.
constexpr int kNearRooms = 2;
// A student this close, whatever room she is in, is too close.
constexpr float kTooClose = 12;
// The base drain in power per second at the screen's usage of 2, with a margin.
constexpr float kBaseDrain = 2 * 11 * 1.15f;
// One radar sweep: usage 4 for 10 seconds.
constexpr int kSweepCost = 4 * 11 * 10;
constexpr float kSweepEvery = 45, kSweepOnGuard = 20;
// How long he keeps the tablet up to read the radar's icons (they show from the second ping).
constexpr float kRadarRead = 3.5f;
constexpr float kSecondsPerHour = 90;
const char* kLocked = "关闭门禁";
// The line a hiding place gives while a hunter is out.
const char* kNoCover = "门推不开";
// In cover: a sighting or noise this fresh sends him in; this long without one lets him out.
constexpr float kCoverFresh = 2, kQuiet = 20;
// Seconds on each camera near his cover, and the power he keeps back from watching them.
constexpr float kCameraDwell = 1.5f;
constexpr int kWatchReserve = 2000;
const char* kCold = "关闭空调";

}  // namespace

bool CarefulPilot::ChooseHaven(const PilotView& view) {
    if (candidates_.empty()) {
        for (AreaPoint* a : BattleManager::AreaPoint())
            if (a->canLockDoor && MapRoot::AreaToIndex(a) > 0) {
                const engine::Vector3 c = Centre(a);
                candidates_.push_back({a, c, Tool::NavDis(view.pos, c)});
            }
        std::stable_sort(candidates_.begin(), candidates_.end(),
                         [](const Candidate& x, const Candidate& y) { return x.path < y.path; });
        // Without a lockable room he holds where he stands.
        if (candidates_.empty()) {
            havenCamera_ = 0;
            return true;
        }
    }
    auto choose = [&](const Candidate& c) {
        haven_ = c.room;
        spot_ = c.spot;
        havenCamera_ = MapRoot::AreaToIndex(haven_);
        route_.Plan(view.pos, spot_);
        return true;
    };
    // The nearest three are worth a look; past them the walk costs more than the risk, and he
    // stays where he is.
    if (looked_ >= std::min<size_t>(3, candidates_.size())) {
        havenCamera_ = 0;
        return true;
    }
    if (!view.tabletUp) {
        ToggleTablet(view);
        return false;
    }
    const Candidate& c = candidates_[looked_];
    if (!ShowCamera(view, MapRoot::AreaToIndex(c.room))) return false;
    // A frame for the picture to show who is there.
    if (lookedSince_ < 0) {
        lookedSince_ = view.now;
        return false;
    }
    lookedSince_ = -1;
    for (const PilotView::Sighting& s : view.seen)
        if (s.by == PilotView::Source::Camera && c.room->InArea(s.pos)) occupied_.push_back(c.room);
    // Neither a room with someone in it nor a walk through one.
    PilotRoute walk;
    bool clear = walk.Plan(view.pos, c.spot);
    for (const AreaPoint* room : occupied_) clear = clear && !walk.Crosses(room);
    if (clear) return choose(c);
    ++looked_;
    return false;
}

int CarefulPilot::SparePower(const PilotView& view) const {
    const int hour = PilotMemory::Hour24(view.clock);
    const float left = hour < 0 ? 6 * kSecondsPerHour : (18 - hour) * kSecondsPerHour;
    return view.power - static_cast<int>(left * kBaseDrain);
}

bool CarefulPilot::ThreatNear(const PilotView& view) const {
    for (const auto& [who, s] : memory_.students()) {
        if (s.at < view.now - kSightFresh) continue;
        if (Flat(s.pos, view.pos) < kTooClose) return true;
        if (s.area && haven_ &&
            BattleManager::MoveDis(const_cast<AreaPoint*>(s.area),
                                   const_cast<AreaPoint*>(haven_)) <= kNearRooms)
            return true;
    }
    return memory_.heardAt() >= 0 && memory_.heardAt() > view.now - kNoiseFresh &&
           Flat(memory_.heardPos(), view.pos) < kTooClose;
}

void CarefulPilot::AnswerHint(const PilotView& view) {
    const PilotMemory::Hint& h = memory_.hint();
    if (h.at < 0 || h.at == answeredAt_) return;
    answeredAt_ = h.at;
    switch (h.weakness) {
        case PilotMemory::Weakness::Flash: flashUntil_ = view.now + 4; break;
        case PilotMemory::Weakness::Noise: wantRadar_ = true; break;
        case PilotMemory::Weakness::Cold:
            if (haven_ && haven_->canAirCond) coldUntil_ = view.now + 40;
            break;
        case PilotMemory::Weakness::Monitor:
            if (auto it = memory_.students().find(h.who);
                it != memory_.students().end() && it->second.area) {
                watchCamera_ = MapRoot::AreaToIndex(it->second.area);
                watchUntil_ = view.now + 8;
            }
            break;
        default: break;
    }
}

void CarefulPilot::FaceTheDoorway(const PilotView& view) {
    if (memory_.ridden()) {
        hands.Look({});
        return;
    }
    // Flicking the light at a student who fears it: face her and work the switch.
    if (view.now < flashUntil_ && !view.tabletUp) {
        const PilotMemory::Hint& h = memory_.hint();
        auto it = memory_.students().find(h.who);
        if (it != memory_.students().end()) TurnToward(view, it->second.pos);
        if (view.now >= nextFlick_) {
            hands.Tap(engine::Key::F);
            nextFlick_ = view.now + 0.25f;
        }
        return;
    }
    if (view.flashlight && !view.tabletUp && view.now >= nextFlick_) {
        hands.Tap(engine::Key::F);
        nextFlick_ = view.now + 0.25f;
    }
    // Otherwise he watches where the last student was, so he sees her coming.
    const PilotMemory::Student* last = nullptr;
    for (const auto& [who, s] : memory_.students())
        if (!last || s.at > last->at) last = &s;
    if (last && last->at > view.now - kSightFresh)
        TurnToward(view, last->pos);
    else
        hands.Look({});
}

bool CarefulPilot::SetDevice(const PilotView& view, int camera, const std::string& button,
                             const std::string& onLabel, bool on, bool& state) {
    if (!ShowCamera(view, camera)) return false;
    const std::string label = DeviceLabel(button);
    if (label.empty()) return true;  // this room has no such device
    state = label == onLabel;
    if (state == on) return true;
    PressDevice(view, button);
    return false;
}

void CarefulPilot::WorkTablet(const PilotView& view) {
    const bool lockJob = haven_ && haven_->canLockDoor && wantLock_ != locked_;
    const bool coldJob = haven_ && haven_->canAirCond && wantCold_ != cold_;
    const bool watchJob = watchCamera_ > 0 && view.now < watchUntil_;
    const bool needed = lockJob || coldJob || wantRadar_ || watchJob || view.now < radarShowsUntil_;
    if (!view.tabletUp) {
        if (needed && view.now >= flashUntil_) ToggleTablet(view);
        return;
    }
    if (!Ready(view)) return;
    if (lockJob) {
        SetDevice(view, havenCamera_, "lockDoor", kLocked, wantLock_, locked_);
        return;
    }
    if (coldJob) {
        SetDevice(view, havenCamera_, "airCond", kCold, wantCold_, cold_);
        return;
    }
    if (wantRadar_) {
        if (PressDevice(view, "radar")) radarShowsUntil_ = view.now + kRadarRead;
        wantRadar_ = false;
        return;
    }
    if (watchJob) {
        ShowCamera(view, watchCamera_);
        return;
    }
    if (view.now < radarShowsUntil_) return;
    ToggleTablet(view);
}

bool CarefulPilot::CoverThreat(const PilotView& view) const {
    if (memory_.heardAt() > view.now - kCoverFresh &&
        Flat(memory_.heardPos(), view.pos) < kTooClose)
        return true;
    for (const auto& [who, s] : memory_.students()) {
        if (s.by == PilotView::Source::Eyes) {
            if (s.at > view.now - kCoverFresh && Flat(s.pos, view.pos) < kTooClose) return true;
        } else if (s.at > view.now - kCoverFresh && s.area && coverRoom_ &&
                   BattleManager::MoveDis(const_cast<AreaPoint*>(s.area),
                                          const_cast<AreaPoint*>(coverRoom_)) <= kNearRooms) {
            return true;
        }
    }
    return false;
}

bool CarefulPilot::WatchNearCameras(const PilotView& view) {
    if (nearCameras_.empty()) return false;
    if (view.camera == nearCameras_[nextCamera_] && view.now - cameraSince_ > kCameraDwell)
        nextCamera_ = (nextCamera_ + 1) % nearCameras_.size();
    if (view.camera != nearCameras_[nextCamera_]) {
        ShowCamera(view, nearCameras_[nextCamera_]);
        cameraSince_ = view.now;
    }
    return true;
}

void CarefulPilot::HoldCover(const PilotView& view) {
    AnswerHint(view);
    if (CoverThreat(view)) quietSince_ = view.now;
    if (memory_.ridden()) {
        hands.Move({});
        hands.Look({});
        return;
    }
    if (view.now - quietSince_ < kQuiet) {
        if (view.tabletUp) {
            ToggleTablet(view);
            return;
        }
        // A student who fears the light and has him in sight gets it; cover would come too late.
        if (view.now < flashUntil_ && !view.hiding) {
            FaceTheDoorway(view);
            return;
        }
        const auto places = HidingPlaces(coverRoom_, view.pos);
        if (!places.empty()) GetIn(view, places.front());
        return;
    }
    if (!GetOut(view)) return;
    hands.Move({});
    FaceTheDoorway(view);
    // Calm: the tablet watches the way to him while the power allows.
    const bool watch = SparePower(view) > kWatchReserve;
    if (watch && !view.tabletUp) {
        if (!nearCameras_.empty()) ToggleTablet(view);
        return;
    }
    if (!watch && view.tabletUp) {
        ToggleTablet(view);
        return;
    }
    if (view.tabletUp && Ready(view)) WatchNearCameras(view);
}

void CarefulPilot::Decide(const PilotView& view) {
    if (!view.playing) return;
    memory_.Take(view);
    if (!coverRoom_) {
        coverRoom_ = view.area;
        cover_ = !HidingPlaces(coverRoom_, view.pos).empty();
        for (AreaPoint* a : BattleManager::AreaPoint())
            if (const int k = MapRoot::AreaToIndex(a);
                k > 0 && coverRoom_ &&
                BattleManager::MoveDis(a, const_cast<AreaPoint*>(coverRoom_)) <= kNearRooms)
                nearCameras_.push_back(k);
    }
    // A hunter keeps every hiding place shut: from then on he locks himself in.
    if (cover_ && view.dialogue.find(kNoCover) != std::string::npos) cover_ = false;
    if (cover_) {
        HoldCover(view);
        return;
    }
    if (!GetOut(view)) return;
    HoldHaven(view);
}

void CarefulPilot::HoldHaven(const PilotView& view) {
    if (!haven_ && havenCamera_ < 0 && !ChooseHaven(view)) return;
    AnswerHint(view);
    if (!arrived_ && haven_) {
        if (view.tabletUp) {
            ToggleTablet(view);
            return;
        }
        if (WalkAlong(view, route_)) return;
        arrived_ = true;
    }
    // The power out, every device is off and stays off.
    if (view.power <= 0) locked_ = cold_ = false;
    const int spare = SparePower(view);
    if (ThreatNear(view)) lockUntil_ = view.now + kLockHold;
    wantLock_ = view.now < lockUntil_ && view.power > 0 && (spare > 0 || ThreatNear(view));
    wantCold_ = view.now < coldUntil_ && spare > 0;
    if (view.now >= nextSweep_ && spare > kSweepCost && !view.tabletUp) {
        wantRadar_ = true;
        nextSweep_ = view.now + (view.now < lockUntil_ ? kSweepOnGuard : kSweepEvery);
    }
    FaceTheDoorway(view);
    WorkTablet(view);
}
