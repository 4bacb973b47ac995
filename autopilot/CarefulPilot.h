#pragma once
#include "autopilot/Autopilot.h"
#include "autopilot/PilotMemory.h"

#include <vector>

class AreaPoint;

// The careful player. Where the night starts him by a hiding place he keeps to it: while all is
// calm and the power allows he watches the cameras of the rooms near his on the tablet, and he
// takes cover as soon as a student shows on them, or is seen or heard close, coming out once all
// is quiet. Where he cannot hide (no hiding place, or a hunter who keeps the doors shut on him)
// he walks to the nearest room with a door lock and a camera that nobody is in, holds it, sweeps
// with the radar and locks it while a student is near. Either way he keeps a reserve of power
// for the rest of the night and answers a chase hint with the student's weakness: the
// flashlight flicked at her, the radar's noise, his room's air conditioning, or her room on the
// tablet.
class CarefulPilot : public Autopilot {
protected:
    void Decide(const PilotView& view) override;
    void NewNight() override { *this = CarefulPilot(); }

private:
    // Looks through the cameras of the lockable rooms, nearest first, for one nobody is in;
    // true once the haven is chosen.
    bool ChooseHaven(const PilotView& view);
    void HoldCover(const PilotView& view);
    bool CoverThreat(const PilotView& view) const;
    // Shows the next camera near his cover; false when no camera is near.
    bool WatchNearCameras(const PilotView& view);
    void HoldHaven(const PilotView& view);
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
    const AreaPoint* coverRoom_ = nullptr;
    bool cover_ = false;
    float quietSince_ = -100;
    std::vector<int> nearCameras_;
    size_t nextCamera_ = 0;
    float cameraSince_ = 0;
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
