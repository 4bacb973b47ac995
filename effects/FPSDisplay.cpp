/*
 * Averages the frame rate over windows of at least one second and writes it to a text node.
 */
#include "effects/FPSDisplay.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

const bool FPSDisplay::registered_ = engine::TypeRegistry::Component<FPSDisplay>("FPSDisplay")
                                         .Field("fpsText", &FPSDisplay::fpsText)
                                         .Done();

std::string FPSDisplay::Label(float averageFPS) {
    // nearbyint rounds in the default mode, to the even neighbour on exact halves.
    return "FPS: " + std::to_string(static_cast<long>(std::nearbyint(averageFPS)));
}

void FPSDisplay::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    deltaTimeSum += dt;
    timer += dt;
    ++frameCount;
    if (timer < 1) return;
    // Divides by the window's real length, which may overshoot a second: 60 frames in 1.02 s give
    // 58.8, shown as "FPS: 59".
    averageFPS = deltaTimeSum > 0 ? frameCount / deltaTimeSum : 0;
    if (fpsText)
        if (auto* text = fpsText->GetComponent<engine::ui::Text>())
            text->SetText(Label(averageFPS));
    // Starting again from 0 drops the overshoot, so a window counts only its own frames.
    deltaTimeSum = 0;
    frameCount = 0;
    timer = 0;
}
