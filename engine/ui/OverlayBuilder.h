#pragma once
// Appends UI triangles to the renderer's draw list. The UI works in screen pixels with y up
// (origin bottom-left); the draw list wants y down, so every vertex is flipped here and only here.
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Affine2D.h"
#include "engine/ui/ImageGeometry.h"

namespace engine::ui {

class OverlayBuilder {
public:
    OverlayBuilder(DrawList2D& list, float screenHeight)
        : list_(list), screenHeight_(screenHeight) {}

    // Consecutive calls with the same texture share one command.
    void Triangles(RenderId texture, const Affine2D& toScreen, const ImageVertex* vertices,
                   std::size_t count, Color color);

private:
    DrawList2D& list_;
    float screenHeight_;
};

}  // namespace engine::ui
