#include "engine/ui/Graphic.h"

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(node()); }

Color Graphic::DrawColor(Color base, float alpha) const {
    return {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a * alpha};
}

}  // namespace engine::ui
