#include "engine/ui/Image.h"

#include <vector>

#include "engine/math/Mathf.h"
#include "engine/ui/OverlayBuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

void Image::SetFillAmount(float amount) { fill.amount = Mathf::Clamp01(amount); }

float Image::fillAmount() const { return Mathf::Clamp01(fill.amount); }

void Image::Draw(OverlayBuilder& out, const Affine2D& toScreen, const Rect& rect, float alpha) {
    std::vector<ImageVertex> tris;
    if (sprite_ && !slice.Empty())
        ImageGeometry::BuildSliced(
            rect, sprite_->UV(), slice,
            {static_cast<float>(sprite_->Width()), static_cast<float>(sprite_->Height())}, tris);
    else
        ImageGeometry::Build(rect, sprite_ ? sprite_->UV() : Rect(0, 0, 1, 1), fill, tris);
    out.Triangles(sprite_ ? sprite_->Texture() : 0, toScreen, tris.data(), tris.size(),
                  DrawColor(color, alpha));
}

}  // namespace engine::ui
