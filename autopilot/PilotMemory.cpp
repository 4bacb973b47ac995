/*
 * Turns each frame's PilotView into memory that outlasts the frame. Take stores the newest
 * sighting per student, the last noise, the riding state and the last hint; Near and LastInSight
 * answer from those records. Entries are not removed as they age, so callers judge them by their
 * time.
 */
#include "autopilot/PilotMemory.h"

#include <cstdlib>

#include "map/BattleManager.h"

namespace {
struct HintText {
    const char* text;
    PilotMemory::Weakness weakness;
};
// The chase hints as the play screen words them, after the student's name.
const HintText kHints[] = {
    {"惧怕闪光", PilotMemory::Weakness::Flash},   {"惧怕噪音", PilotMemory::Weakness::Noise},
    {"惧怕寒冷", PilotMemory::Weakness::Cold},    {"惧怕监控注视", PilotMemory::Weakness::Monitor},
    {"没有弱点", PilotMemory::Weakness::NotHave},
};
}  // namespace

// `who` gets the whole text before the phrase and is left untouched when no phrase matches.
PilotMemory::Weakness PilotMemory::WeaknessIn(const std::string& line, std::string& who) {
    for (const HintText& h : kHints)
        if (size_t at = line.find(h.text); at != std::string::npos) {
            who = line.substr(0, at);
            return h.weakness;
        }
    return Weakness::None;
}

int PilotMemory::Hour24(const std::string& clock) {
    const int h = std::atoi(clock.c_str());
    // Text without a leading number reads as 0 and ends here. With AM, 6 gives 18 and 12 gives 24;
    // without it, 11 stays 11 and 12 stays 12.
    if (h < 1 || h > 12) return -1;
    if (clock.find("AM") != std::string::npos) return h == 12 ? 24 : h + 12;
    return h == 12 ? 12 : h;
}

void PilotMemory::Take(const PilotView& view) {
    for (const PilotView::Sighting& s : view.seen) {
        // Later entries for the same name overwrite earlier ones, so a radar dot replaces a camera
        // sighting from the same view.
        Student& st = students_[s.who];
        st.pos = s.pos;
        st.area = BattleManager::WhereArea(s.pos);
        st.at = view.now;
        st.by = s.by;
    }
    if (!view.heard.empty()) {
        heardAt_ = view.now;
        heardPos_ = view.heard.front();
    }
    // A line is read once, when it appears.
    if (view.dialogue != lastLine_) {
        lastLine_ = view.dialogue;
        if (view.dialogue.find("后背一阵恶寒") != std::string::npos) ridden_ = true;
        if (view.dialogue.find("背后的凉意消失了") != std::string::npos) ridden_ = false;
        std::string who;
        if (const Weakness w = WeaknessIn(view.dialogue, who); w != Weakness::None)
            hint_ = {who, w, view.now};
    }
}

bool PilotMemory::Near(float now, engine::Vector3 point, float range, float fresh) const {
    auto close = [&](engine::Vector3 p) {
        // Height is levelled out because radar positions carry a height of 0.
        p.y = point.y;
        return (p - point).magnitude() < range;
    };
    if (heardAt_ > now - fresh && close(heardPos_)) return true;
    for (const auto& [who, s] : students_)
        if (s.at > now - fresh && close(s.pos)) return true;
    return false;
}

const PilotMemory::Student* PilotMemory::LastInSight(const std::string& who) const {
    auto it = students_.find(who);
    // Null as well once a camera or radar sighting has replaced the one by eye.
    if (it == students_.end() || it->second.by != PilotView::Source::Eyes) return nullptr;
    return &it->second;
}
