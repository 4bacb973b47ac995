#pragma once
// The frame-rate counter: counts frames on the unscaled clock, so it keeps counting while the
// game is paused, and once a second writes "FPS: " and the average rounded to the nearest whole
// number (halves to even) into `fpsText`. Templates author it as
//   {"type": "FPSDisplay", "fpsText": "Label"}
#include "engine/core/Behaviour.h"
#include "engine/core/NodeRef.h"

class FPSDisplay : public engine::Behaviour {
public:
    engine::NodeRef fpsText;  // a node with a Text
    float deltaTimeSum = 0;
    int frameCount = 0;
    float timer = 0;
    float averageFPS = 0;

    void Update() override;
    // The label for an average.
    static std::string Label(float averageFPS);

private:
    static const bool registered_;
};
