#pragma once
// Something a UI node draws and that pointers can hit.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/Affine2D.h"

namespace engine::ui {

class OverlayBuilder;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    // False lets pointers pass through to what lies below.
    bool raycastTarget = true;
    // Multiplied into `color` by the selectable driving this graphic (hover, press, disabled).
    Color tint = Color::white();

    RectTransform* rectTransform() const;
    // `rect` is the node's rectangle and `alpha` the product of the canvas groups above.
    virtual void Draw(OverlayBuilder& out, const Affine2D& toScreen, const Rect& rect,
                      float alpha) = 0;

protected:
    Color DrawColor(Color base, float alpha) const;
};

}  // namespace engine::ui
