#include "autopilot/ErrandPilot.h"

#include <algorithm>

#include "engine/input/KeyCode.h"
#include "furniture/Furniture_Wardrobe.h"
#include "map/AreaPoint.h"
#include "map/BattleManager.h"

namespace {
// The operate button's offers: an item to take from a table, and one to hand over.
const char* kTake = "拿起";
const char* kHand = "提交";
// Within this of an item or a student he stops walking and works the button.
constexpr float kReachItem = 2.0f, kReachStudent = 1.8f;
// Walking without getting this much nearer for this long means he is caught; so many times
// and he gives the walk up.
constexpr float kProgress = 0.5f, kCaught = 3;
constexpr int kTries = 3;
// Before the walk is planned again he steps back and aside from what caught him.
constexpr float kBackOff = 1;
// A goal that moved this far is planned for afresh.
constexpr float kReplan = 2;
// Seconds he tries the button before giving the item or the student up.
constexpr float kWorkFor = 4;
// A sighting this old no longer tells where a student is.
constexpr float kSightFresh = 20;
// One full turn at the head's pace, and how long the head takes to come level again.
constexpr float kTurnRound = 5, kLevel = 0.8f;
// Empty-handed, a student seen or heard this close sends him into cover, until this long quiet.
constexpr float kNear = 14, kFresh = 2, kQuiet = 20;
// Nobody in mind to hand it to: the radar shows where everyone is, read for this long.
constexpr float kRadarRead = 3.5f;
// A press is let go the next frame; the next press waits this long so the game sees each one.
constexpr float kTapGap = 0.3f;
// Items lie low on tables; students stand.
constexpr float kTipToTable = -1, kTipToStudent = 0;
}  // namespace

void ErrandPilot::Decide(const PilotView& view) {
    if (!view.playing) return;
    memory_.Take(view);
    Remember(view);
    if (memory_.ridden()) {
        hands.Move({});
        hands.Look({});
        return;
    }
    if (memory_.Near(view.now, view.pos, kNear, kFresh)) quietSince_ = view.now;
    if (view.item.empty() && view.now - quietSince_ < kQuiet) {
        const auto places = HidingPlaces(view.area, view.pos);
        if (!places.empty()) {
            GetIn(view, places.front());
            return;
        }
    }
    if (!GetOut(view)) return;
    if (view.now < levelUntil_) {
        hands.Move({});
        hands.Look({0, 1});
        return;
    }
    if (!view.item.empty() && !fetching_.name.empty()) {
        // In his hands now, no longer on its table.
        std::erase_if(items_, [&](const Item& i) {
            return i.name == fetching_.name && Flat(i.pos, fetching_.pos) < 0.5f;
        });
        fetching_ = {};
        levelUntil_ = view.now + kLevel;
        return;
    }
    if (view.item.empty())
        Fetch(view);
    else
        Deliver(view);
}

void ErrandPilot::Remember(const PilotView& view) {
    for (const PilotView::Item& seen : view.items) {
        auto same = std::find_if(items_.begin(), items_.end(), [&](const Item& i) {
            return i.name == seen.name && Flat(i.pos, seen.pos) < 0.5f;
        });
        if (same == items_.end()) items_.push_back({seen.name, seen.pos});
    }
}

void ErrandPilot::Fetch(const PilotView& view) {
    auto nearest =
        std::min_element(items_.begin(), items_.end(), [&](const Item& a, const Item& b) {
            return Flat(a.pos, view.pos) < Flat(b.pos, view.pos);
        });
    if (nearest == items_.end()) return Explore(view);
    if (Flat(nearest->pos, view.pos) > kReachItem && GoTo(view, nearest->pos) == false) return;
    fetching_ = *nearest;
    if (Work(view, nearest->pos, kTake, kTipToTable)) return;
    fetching_ = {};
    // Gone from its table, or out of reach: it is no errand of his any more.
    items_.erase(nearest);
}

void ErrandPilot::Deliver(const PilotView& view) {
    const PilotMemory::Student* best = nullptr;
    std::string who;
    for (const auto& [name, s] : memory_.students()) {
        auto missed = missed_.find(name);
        if (s.at < view.now - kSightFresh || refused_.count({name, view.item}) ||
            (missed != missed_.end() && s.at <= missed->second))
            continue;
        if (!best || Flat(s.pos, view.pos) < Flat(best->pos, view.pos)) {
            best = &s;
            who = name;
        }
    }
    if (!best || view.tabletUp) return Locate(view);
    // The radar's dot is rough: he makes for her room first, then for her.
    const bool roomFirst =
        best->by == PilotView::Source::Radar && best->area && best->area != view.area;
    const engine::Vector3 to = roomFirst ? Centre(best->area) : best->pos;
    if ((roomFirst || Flat(to, view.pos) > kReachStudent) && !GoTo(view, to)) return;
    if (roomFirst) {
        missed_[who] = view.now;
        return;
    }
    if (Work(view, best->pos, kHand, kTipToStudent)) return;
    // Silent while in his sight: she does not want it. Out of it: she has gone elsewhere.
    if (best->by == PilotView::Source::Eyes && best->at > view.now - 1)
        refused_.insert({who, view.item});
    else
        missed_[who] = view.now;
}

void ErrandPilot::Locate(const PilotView& view) {
    hands.Move({});
    hands.Look({});
    if (!view.tabletUp) {
        radarUntil_ = -1;
        ToggleTablet(view);
        return;
    }
    if (radarUntil_ < 0) {
        if (PressDevice(view, "radar")) radarUntil_ = view.now + kRadarRead;
        return;
    }
    if (view.now >= radarUntil_) ToggleTablet(view);
}

void ErrandPilot::Explore(const PilotView& view) {
    const auto& rooms = BattleManager::AreaPoint();
    if (rooms.empty()) return;
    const AreaPoint* room = rooms[room_ % rooms.size()];
    if (!GoTo(view, Centre(room))) return;
    if (turnedSince_ < 0) turnedSince_ = view.now;
    hands.Move({});
    hands.Look({1, 0});
    if (view.now - turnedSince_ < kTurnRound) return;
    turnedSince_ = -1;
    ++room_;
}

bool ErrandPilot::GoTo(const PilotView& view, engine::Vector3 to) {
    if (view.now < backUntil_) {
        hands.Look({});
        hands.Move({0.5f, -1});
        return false;
    }
    const float left = Flat(view.pos, to);
    if (left < bestLeft_ - kProgress) {
        bestLeft_ = left;
        progressAt_ = view.now;
    }
    // Caught on a corner: the walk is planned again from where he stands, and after a few
    // tries he counts it as walked.
    const bool caught = planned_ && view.now - progressAt_ > kCaught;
    if (caught && ++tries_ > kTries) {
        tries_ = 0;
        planned_ = false;
        return true;
    }
    if (!planned_ || caught || Flat(goal_, to) > kReplan) {
        if (!planned_ || Flat(goal_, to) > kReplan) tries_ = 0;
        if (caught) backUntil_ = view.now + kBackOff;
        planned_ = true;
        goal_ = to;
        bestLeft_ = left;
        progressAt_ = view.now;
        // No walk reaches it: count it as reached, and the button decides.
        if (!route_.Plan(view.pos, to)) return true;
    }
    if (WalkAlong(view, route_)) {
        workSince_ = -1;
        return false;
    }
    planned_ = false;
    tries_ = 0;
    return true;
}

bool ErrandPilot::Work(const PilotView& view, engine::Vector3 at, const char* word, float tip) {
    hands.Move({});
    if (workSince_ < 0) workSince_ = view.now;
    if (view.now - workSince_ > kWorkFor) {
        workSince_ = -1;
        return false;
    }
    if (view.operateLabel.find(word) != std::string::npos) {
        hands.Look({});
        if (view.now - tappedAt_ > kTapGap) {
            hands.Tap(engine::Key::E);
            tappedAt_ = view.now;
        }
        return true;
    }
    if (TurnToward(view, at)) hands.Look({0, tip});
    return true;
}
