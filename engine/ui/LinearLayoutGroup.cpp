/*
 * Lays children out along a main axis (y when vertical, x otherwise) and aligns them on the cross
 * axis, with one body of code for both directions. PreferredSize sums main sizes and takes the
 * largest cross size, while Arrange collects sizes and weights first, shares out the spare room,
 * and then places the children. Both use the same filtered child list, so what is measured matches
 * what is placed.
 */
#include "engine/ui/LinearLayoutGroup.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
float Main(Vector2 v, bool vertical) { return vertical ? v.y : v.x; }
float Cross(Vector2 v, bool vertical) { return vertical ? v.x : v.y; }
}  // namespace

Vector2 LinearLayoutGroup::PreferredSize() const {
    float main = 0, cross = 0;
    const auto children = LayoutChildren();
    for (RectTransform* child : children) {
        const Vector2 p = PreferredSizeOf(child->node());
        main += Main(p, vertical_);
        cross = std::max(cross, Cross(p, vertical_));
    }
    // Three children have two gaps. The empty check matters because size() is unsigned and 0 - 1
    // would wrap to a huge count.
    if (!children.empty()) main += spacing * static_cast<float>(children.size() - 1);
    const float padMain = vertical_ ? padding.top + padding.bottom : padding.left + padding.right;
    const float padCross = vertical_ ? padding.left + padding.right : padding.top + padding.bottom;
    return vertical_ ? Vector2(cross + padCross, main + padMain)
                     : Vector2(main + padMain, cross + padCross);
}

void LinearLayoutGroup::Arrange() {
    const auto children = LayoutChildren();
    if (children.empty()) return;
    const Vector2 inner = InnerSize();
    const float available = Main(inner, vertical_), across = Cross(inner, vertical_);
    const bool controlMain = vertical_ ? childControlHeight : childControlWidth;
    const bool controlCross = vertical_ ? childControlWidth : childControlHeight;
    const bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    const bool expandCross = vertical_ ? childForceExpandWidth : childForceExpandHeight;

    // A child's preferred size may walk a whole nested group: ask once for both axes.
    std::vector<float> sizes, crossSizes, weights;
    float used = spacing * static_cast<float>(children.size() - 1), totalWeight = 0;
    for (RectTransform* child : children) {
        const Vector2 current = child->rect().size();
        const Vector2 preferred =
            controlMain || controlCross ? PreferredSizeOf(child->node()) : current;
        // An axis the group does not control keeps the child's current size, which still takes up
        // room in the row.
        sizes.push_back(Main(controlMain ? preferred : current, vertical_));
        crossSizes.push_back(Cross(controlCross ? preferred : current, vertical_));
        used += sizes.back();
        // Forced expansion gives every child weight 1 and so overrides the flexible sizes.
        const float w = expandMain ? 1.0f : Main(FlexibleOf(child->node()), vertical_);
        weights.push_back(w);
        totalWeight += w;
    }
    float extra = available - used;
    // Spare room goes to children that may grow; what is left shifts the row by the alignment.
    if (extra > 0 && controlMain && totalWeight > 0) {
        // With 300 available, sizes 50 and 100 and spacing 10, extra is 140; weights 1 and 3 add
        // 35 and 105, giving 85 and 205, which fill the 300 with the gap.
        for (std::size_t i = 0; i < sizes.size(); ++i) sizes[i] += extra * weights[i] / totalWeight;
        extra = 0;
    }
    const int column = AnchorColumn(childAlignment), row = AnchorRow(childAlignment);
    const int mainAlign = vertical_ ? row : column, crossAlign = vertical_ ? column : row;
    // With 40 left over, an alignment factor of 1 shifts the row by 20 and a factor of 2 by 40.
    // Overflow makes extra negative, and the clamp then keeps the row starting at the padding.
    float pos = std::max(extra, 0.0f) * 0.5f * static_cast<float>(mainAlign);
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform* child = children[i];
        const float crossSize = controlCross && expandCross ? across : crossSizes[i];
        // Not clamped, unlike the main axis: a child of 120 across 100 with factor 1 starts at -10
        // and sticks out equally on both sides.
        const float crossPos = (across - crossSize) * 0.5f * static_cast<float>(crossAlign);
        if (vertical_)
            Place(child, padding.left + crossPos, padding.top + pos, crossSize, sizes[i]);
        else
            Place(child, padding.left + pos, padding.top + crossPos, sizes[i], crossSize);
        pos += sizes[i] + spacing;
    }
}

}  // namespace engine::ui
