#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

int GridLayoutGroup::ColumnCount() const {
    return ColumnsFor(static_cast<int>(LayoutChildren().size()));
}

int GridLayoutGroup::ColumnsFor(int n) const {
    const int count = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount: return count;
        case Constraint::FixedRowCount: return std::max(1, (n + count - 1) / count);
        case Constraint::Flexible: break;
    }
    const float width = InnerSize().x;
    const float step = cellSize.x + spacing.x;
    return std::max(1, step > 0 ? static_cast<int>(std::floor((width + spacing.x) / step)) : 1);
}

Vector2 GridLayoutGroup::PreferredSize() const {
    const int n = static_cast<int>(LayoutChildren().size());
    const int columns = std::max(1, std::min(ColumnsFor(n), std::max(n, 1)));
    const int rows = (n + columns - 1) / columns;
    const float w = columns * cellSize.x + (columns - 1) * spacing.x + padding.left + padding.right;
    const float h =
        rows * cellSize.y + std::max(rows - 1, 0) * spacing.y + padding.top + padding.bottom;
    return {w, h};
}

void GridLayoutGroup::Arrange() {
    const auto children = LayoutChildren();
    if (children.empty()) return;
    const int n = static_cast<int>(children.size());
    const int columns = std::min(ColumnsFor(n), n);
    const int rows = (n + columns - 1) / columns;
    const Vector2 inner = InnerSize();
    const float usedW = columns * cellSize.x + (columns - 1) * spacing.x;
    const float usedH = rows * cellSize.y + (rows - 1) * spacing.y;
    const int column = AnchorColumn(childAlignment), row = AnchorRow(childAlignment);
    const float x0 =
        padding.left + std::max(inner.x - usedW, 0.0f) * 0.5f * static_cast<float>(column);
    const float y0 = padding.top + std::max(inner.y - usedH, 0.0f) * 0.5f * static_cast<float>(row);
    for (int i = 0; i < n; ++i) {
        const int c = i % columns, r = i / columns;
        Place(children[i], x0 + c * (cellSize.x + spacing.x), y0 + r * (cellSize.y + spacing.y),
              cellSize.x, cellSize.y);
    }
}

}  // namespace engine::ui
