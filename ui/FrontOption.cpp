/*
 * Shows or hides an option's mark and recolours its label as the hover state changes.
 */
#include "ui/FrontOption.h"

#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "ui/WndRootTool.h"

namespace {
const bool kRegistered = engine::TypeRegistry::Component<FrontOption>("FrontOption")
                             .Field("mark", &FrontOption::mark)
                             .Field("label", &FrontOption::label)
                             .Field("hoverColor", &FrontOption::hoverColor)
                             .Done();
}  // namespace

void FrontOption::Awake() {
    // The authored colour must be saved before Show(false), which paints the label with
    // normalColor_; reversed, that colour would be overwritten before it was read.
    if (const engine::ui::Text* t = WndRootTool::GetText(label.get())) normalColor_ = t->color;
    Show(false);
}

void FrontOption::Show(bool hovered) {
    hovered_ = hovered;
    WndRootTool::SetActive(mark.get(), hovered);
    WndRootTool::SetColor(label.get(), hovered ? hoverColor : normalColor_);
}
