#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

class AreaPoint;

// What the person at the controls knows in one frame: the play screen's texts and bars, the line
// on screen, the tablet's picture and radar, the students in his sight, the noises near him, and
// where he is. Nothing in it comes from a student's own state.
struct PilotView {
    enum class Source { Eyes, Camera, Radar };
    struct Sighting {
        std::string who;  // the student's name as her look and her radar icon give it
        engine::Vector3 pos;
        Source by = Source::Eyes;
    };

    bool playing = false;  // a night is on and the play screen takes input
    float now = 0;         // seconds on the pilot's own watch

    // The play screen.
    std::string clock;
    int power = 0;
    int usage = 0;
    float sanity = 100;        // read back from the screen's tint
    float stamina = 1;         // the bar's fill, 0 to 1
    std::string dialogue;      // the line showing, "" when none
    std::string operateLabel;  // the floating operate button's label, "" when it is hidden

    // Himself.
    engine::Vector3 pos;
    engine::Vector3 forward;
    const AreaPoint* area = nullptr;
    bool hiding = false;
    bool flashlight = false;
    std::string item;  // what he carries, "" for nothing

    // The tablet.
    bool tabletUp = false;
    int camera = 0;  // the camera shown, 0 for his own view
    const AreaPoint* cameraRoom = nullptr;

    // An item lying on a table, by the name its prompt gives it.
    struct Item {
        std::string name;
        engine::Vector3 pos;
    };

    std::vector<Sighting> seen;
    std::vector<Item> items;             // lying in his sight or on the camera picture
    std::vector<engine::Vector3> heard;  // where noises he did not make come from
};
