/*
 * Draws the rect as one unfilled quad, using a default FillSettings, and passes the texture id on
 * unchecked, zero included.
 */
#include "engine/ui/RawImage.h"

#include <vector>

#include "engine/ui/ImageGeometry.h"
#include "engine/ui/OverlayBuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void RawImage::Draw(OverlayBuilder& out, const Affine2D& toScreen, const Rect& rect, float alpha) {
    std::vector<ImageVertex> quad;
    ImageGeometry::Build(rect, uvRect, FillSettings{}, quad);
    out.Triangles(texture, toScreen, quad.data(), quad.size(), DrawColor(color, alpha));
}

}  // namespace engine::ui
