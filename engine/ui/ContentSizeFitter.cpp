/*
 * Resizes a node to its preferred size, registering with LayoutGroup for as long as it exists.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/Node.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ContentSizeFitter::ContentSizeFitter() { LayoutGroup::Track(this, true); }
ContentSizeFitter::~ContentSizeFitter() { LayoutGroup::Track(this, false); }

void ContentSizeFitter::Fit() {
    RectTransform* rt = RectTransform::Of(node());
    if (!rt || !enabled()) return;
    const Vector2 preferred = LayoutGroup::PreferredSizeOf(node());
    // SetSize takes both axes, so starting from the current size leaves an unconstrained axis as
    // it was.
    Vector2 size = rt->rect().size();
    if (horizontalFit == FitMode::PreferredSize) size.x = preferred.x;
    if (verticalFit == FitMode::PreferredSize) size.y = preferred.y;
    rt->SetSize(size);
}

}  // namespace engine::ui
