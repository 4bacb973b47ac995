#pragma once
#include <map>
#include <string>

#include "autopilot/PilotView.h"

class AreaPoint;

// What the player remembers of the night: where each student was last seen (by eye, camera or
// radar) and when, the last noise he heard, and the last chase hint the screen gave. Fed one view
// a frame; everything in it came through the senses.
class PilotMemory {
public:
    enum class Weakness { None, Flash, Noise, Cold, Monitor, NotHave };
    struct Student {
        engine::Vector3 pos;
        const AreaPoint* area = nullptr;
        float at = -1;
        PilotView::Source by = PilotView::Source::Eyes;
    };
    struct Hint {
        std::string who;
        Weakness weakness = Weakness::None;
        float at = -1;
    };

    void Take(const PilotView& view);
    const std::map<std::string, Student>& students() const { return students_; }
    const Hint& hint() const { return hint_; }
    float heardAt() const { return heardAt_; }
    // Someone rides on his back since the screen said so: turning round now is death.
    bool ridden() const { return ridden_; }
    engine::Vector3 heardPos() const { return heardPos_; }
    // A student seen, or a noise heard, within `range` of the point in the last `fresh` seconds.
    bool Near(float now, engine::Vector3 point, float range, float fresh) const;
    // The student seen most lately by eye, or null.
    const Student* LastInSight(const std::string& who) const;

    // The chase hint's weakness named in a dialogue line, None for any other line.
    static Weakness WeaknessIn(const std::string& line, std::string& who);
    // The hour on the 24-hour scale from the play screen's clock ("1  AM" is 13), -1 unreadable.
    static int Hour24(const std::string& clock);

private:
    std::map<std::string, Student> students_;
    Hint hint_;
    std::string lastLine_;
    float heardAt_ = -1;
    bool ridden_ = false;
    engine::Vector3 heardPos_;
};
