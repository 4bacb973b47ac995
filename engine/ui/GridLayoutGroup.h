#pragma once
// Children in cells of one size, filled row by row from the top-left.
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // Columns the children are laid out in, given the group's width (flexible) or the constraint.
    int ColumnCount() const;
    Vector2 PreferredSize() const override;

protected:
    void Arrange() override;

private:
    int ColumnsFor(int childCount) const;
};

}  // namespace engine::ui
