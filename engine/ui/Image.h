#pragma once
// A sprite (or a plain colour when there is none) filling the node's rectangle, optionally cut
// by a fill amount.
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/ImageGeometry.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

class Image : public Graphic {
public:
    FillSettings fill;
    // Non-empty with a sprite: drawn nine-sliced (frames and buttons that stretch cleanly); the
    // fill is then not used.
    SliceBorder slice;

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    // Only a different sprite is taken, so setting the same one every frame costs nothing.
    void SetSprite(std::shared_ptr<Sprite> sprite);
    // Always within [0, 1], however `fill.amount` was written.
    float fillAmount() const;
    void SetFillAmount(float amount);

    void Draw(OverlayBuilder& out, const Affine2D& toScreen, const Rect& rect,
              float alpha) override;

private:
    friend class UITypes;
    std::shared_ptr<Sprite> sprite_;
};

}  // namespace engine::ui
