#pragma once
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "autopilot/Autopilot.h"
#include "autopilot/PilotMemory.h"

// The errand runner: he goes round the building for the items lying on its tables and carries
// each to the students he finds, handing it over where the operate button offers to ("提交").
// He learns what a student wants only from that offer: a student who stays silent with an item
// in his hands is not asked again with it. Items he sees by eye or on the tablet; students by
// eye or on the tablet's radar, swept when he has nobody in mind to carry it to. Empty-handed he hides in the room he is in when a student comes close;
// with an item he waits for her and offers it. He spends power on the radar alone:
// it is a run for rescues. A student riding his back freezes him, as it would any player who was warned.
class ErrandPilot : public Autopilot {
protected:
    void Decide(const PilotView& view) override;
    void NewNight() override { *this = ErrandPilot(); }

private:
    struct Item {
        std::string name;
        engine::Vector3 pos;
    };
    void Remember(const PilotView& view);
    void Fetch(const PilotView& view);
    void Deliver(const PilotView& view);
    // Raises the tablet, sweeps with the radar, reads it and lowers the tablet again.
    void Locate(const PilotView& view);
    // Tours the rooms in the map's order, turning once round in each to look.
    void Explore(const PilotView& view);
    // Walks to the point, planning afresh when it moved; true once there.
    bool GoTo(const PilotView& view, engine::Vector3 to);
    // Faces the point with the head tipped to it until the operate button's label holds the
    // word, then presses; false once this has taken too long.
    bool Work(const PilotView& view, engine::Vector3 at, const char* word, float tip);

    PilotMemory memory_;
    std::vector<Item> items_;
    std::set<std::pair<std::string, std::string>> refused_;  // (student, item)
    // When he last came where a student was seen and found her gone: older sightings are spent.
    std::map<std::string, float> missed_;
    Item fetching_;
    PilotRoute route_;
    engine::Vector3 goal_;
    bool planned_ = false;
    float bestLeft_ = 0;
    float progressAt_ = 0;
    int tries_ = 0;
    float backUntil_ = 0;
    size_t room_ = 0;
    float turnedSince_ = -1;
    float workSince_ = -1;
    float levelUntil_ = 0;
    float tappedAt_ = -1;
    float radarUntil_ = -1;
    float quietSince_ = -100;
};
