#pragma once
#include "autopilot/Autopilot.h"
#include "autopilot/PilotMemory.h"

#include <vector>

class AreaPoint;

// The careful player: he walks to the nearest room with a door lock and a camera and holds it.
// He sweeps the building with the radar when the power allows, locks his room while a student
// is seen or heard close and unlocks it once all is quiet, keeps a reserve of power for the rest
// of the night, and answers a chase hint with the student's weakness: the flashlight flicked at
// her, the radar's noise, his room's air conditioning, or her room on the tablet.
class CarefulPilot : public Autopilot {
protected:
    void Decide(const PilotView& view) override;

private:
    // Looks through the cameras of the lockable rooms, nearest first, for one nobody is in;
    // true once the haven is chosen.
    bool ChooseHaven(const PilotView& view);
    bool ThreatNear(const PilotView& view) const;
    // Power he may spend now and still see the night out at the base drain.
    int SparePower(const PilotView& view) const;
    void AnswerHint(const PilotView& view);
    void FaceTheDoorway(const PilotView& view);
    void WorkTablet(const PilotView& view);
    // Brings the tablet to the room's camera and sets a device there; true once it shows `on`.
    bool SetDevice(const PilotView& view, int camera, const std::string& button,
                   const std::string& onLabel, bool on, bool& state);

    struct Candidate {
        const AreaPoint* room;
        engine::Vector3 spot;
        float path;
    };
    std::vector<Candidate> candidates_;
    size_t looked_ = 0;
    std::vector<const AreaPoint*> occupied_;
    float lookedSince_ = -1;
    PilotMemory memory_;
    PilotRoute route_;
    const AreaPoint* haven_ = nullptr;
    engine::Vector3 spot_;
    int havenCamera_ = -1;
    bool arrived_ = false;
    bool locked_ = false;
    bool cold_ = false;
    bool wantLock_ = false;
    bool wantCold_ = false;
    bool wantRadar_ = false;
    float lockUntil_ = 0;
    float coldUntil_ = 0;
    float radarShowsUntil_ = 0;
    float nextSweep_ = 0;
    int watchCamera_ = -1;
    float watchUntil_ = 0;
    float flashUntil_ = 0;
    float nextFlick_ = 0;
    float answeredAt_ = -1;
};
