#pragma once
#include "autopilot/PilotView.h"

// Fills a PilotView before each frame from what a player can perceive: the play screen's labels
// and bars, the dialogue line, the tablet's camera picture and radar icons, the students within
// his sight, the items lying in his sight or on the camera picture, and the sound waves that reach him. A student is known only by her body where it
// can be seen; her mind stays closed. Without a night everything reads empty.
class PilotSenses {
public:
    // How far a noise carries to the player's ears, and how far his eyes reach in the dark.
    static constexpr float kEarshot = 14;
    static constexpr float kSightRange = 30;
    static constexpr float kHalfFieldOfView = 45;

    static PilotView Look(float now);

private:
    static void ReadPlayScreen(PilotView& v);
    static void ReadHimself(PilotView& v);
    static void ReadTablet(PilotView& v);
    static void ReadSight(PilotView& v);
    static void ReadItems(PilotView& v);
    static void ReadRadar(PilotView& v);
    static void ReadNoise(PilotView& v);
};
