#pragma once
// Any render-server texture in the node's rectangle: the surveillance camera's picture on the
// tablet. The texture belongs to whoever made it; 0 draws a plain colour.
#include <cstdint>

#include "engine/math/Rect.h"
#include "engine/render/RenderId.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class RawImage : public Graphic {
public:
    RenderId texture = 0;
    // The part of the texture shown; a negative height shows it upside down.
    Rect uvRect{0, 0, 1, 1};

    void Draw(OverlayBuilder& out, const Affine2D& toScreen, const Rect& rect,
              float alpha) override;
};

}  // namespace engine::ui
