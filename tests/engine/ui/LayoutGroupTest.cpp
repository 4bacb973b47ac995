/*
 * Lays out small trees of rects with the row, column and grid groups and checks where the children
 * end up, measured from the group's top-left corner. Settings and text are changed first and a
 * layout pass is run afterwards, either on one group with Rebuild or through the UIServer; the
 * positions are read only after that. The later checks reuse the same group with a changed setting
 * or text, so they depend on the steps before them.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;
using namespace engine::ui;

namespace {
// Top-left corner of a child, measured from its group's top-left, y down.
Vector2 TopLeft(const RectTransform* group, const RectTransform* child) {
    // Both corners are taken to screen space first, so the child's own anchors and pivot do not
    // affect the result. Screen y runs up here, hence g.y - c.y to get a distance downwards.
    const Vector2 g = group->LocalToScreen().Apply({group->rect().xMin(), group->rect().yMax()});
    const Vector2 c = child->LocalToScreen().Apply({child->rect().xMin(), child->rect().yMax()});
    return {c.x - g.x, g.y - c.y};
}
}  // namespace

using LayoutGroupTest = UIFixture;

TEST_F(LayoutGroupTest, RowsAndColumnsPlaceChildrenWithPaddingSpacingAndAlignment) {
    RectTransform* row =
        UIFactory::Rect(canvasNode, "row", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 100});
    auto* h = row->node()->AddComponent<HorizontalLayoutGroup>();
    h->padding = {10, 10, 5, 5};
    h->spacing = 20;
    // With both controls off the children keep their own sizes, 100 x 50 and 60 x 30, and the
    // group only places them.
    h->childControlWidth = false;
    h->childControlHeight = false;
    h->childAlignment = TextAnchor::MiddleRight;
    RectTransform* a = UIFactory::Rect(row->node(), "a", {0, 0}, {0, 0}, {0, 0}, {100, 50});
    RectTransform* b = UIFactory::Rect(row->node(), "b", {0, 0}, {0, 0}, {0, 0}, {60, 30});
    RectTransform* hidden =
        UIFactory::Rect(row->node(), "hidden", {0, 0}, {0, 0}, {0, 0}, {999, 999});
    // An inactive child must take neither room nor spacing; at 999 wide it would upset every
    // number below.
    hidden->node()->SetActive(false);
    h->Rebuild();
    // 180 wide in a 480 inner row, pushed right; each centred in the 90 high inner column.
    EXPECT_NEAR(TopLeft(row, a).x, 10 + 300, 1e-3);
    // The inner height is 100 - 5 - 5 = 90, so a child 50 high has (90 - 50) / 2 = 20 above it and
    // one 30 high has 30.
    EXPECT_NEAR(TopLeft(row, a).y, 5 + 20, 1e-3);
    // The free 480 - 180 = 300 lies before the first child; the second follows after its 100 and
    // the spacing of 20.
    EXPECT_NEAR(TopLeft(row, b).x, 10 + 300 + 120, 1e-3);
    EXPECT_NEAR(TopLeft(row, b).y, 5 + 30, 1e-3);
    // The preferred width counts the padding on both sides and one gap, 190 in all, and nothing
    // for the hidden child.
    EXPECT_FLOAT_EQ(h->PreferredSize().x, 10 + 100 + 20 + 60 + 10);

    // A column that controls sizes: flexible children share what is left.
    RectTransform* col =
        UIFactory::Rect(canvasNode, "col", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 400});
    auto* v = col->node()->AddComponent<VerticalLayoutGroup>();
    v->spacing = 10;
    v->childForceExpandWidth = true;
    RectTransform* fixed = UIFactory::Rect(col->node(), "fixed", {0, 0}, {0, 0}, {0, 0}, {50, 100});
    RectTransform* grow = UIFactory::Rect(col->node(), "grow", {0, 0}, {0, 0}, {0, 0}, {50, 50});
    // Only this child asks for a share of the spare height, so it gets all of it: 400 less the
    // fixed 100 and the gap of 10 is 290, in place of its own 50.
    grow->node()->AddComponent<LayoutElement>()->flexibleHeight = 1;
    UIServer::Get().UpdateLayout();  // what every frame does
    EXPECT_FLOAT_EQ(fixed->height(), 100);
    EXPECT_FLOAT_EQ(fixed->width(), 200);
    EXPECT_FLOAT_EQ(grow->height(), 400 - 100 - 10);
    EXPECT_NEAR(TopLeft(col, grow).y, 110, 1e-3);
}

TEST_F(LayoutGroupTest, GridFillsRowsAndLabelsGrowTheirRowWhenTheyWrap) {
    RectTransform* grid =
        UIFactory::Rect(canvasNode, "layout", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {350, 400});
    auto* g = grid->node()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 80};
    g->spacing = {10, 10};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(
            UIFactory::Rect(grid->node(), "c" + std::to_string(i), {0, 0}, {0, 0}, {0, 0}, {1, 1}));
    g->Rebuild();
    EXPECT_EQ(g->ColumnCount(), 3);  // 3 x 100 + 2 x 10 fits in 350, 4 do not
    // Third column: two steps of 100 + 10. The fourth child wraps to x 0, and the fifth is one row
    // step of 80 + 10 down.
    EXPECT_NEAR(TopLeft(grid, cells[2]).x, 220, 1e-3);
    EXPECT_NEAR(TopLeft(grid, cells[3]).x, 0, 1e-3);
    EXPECT_NEAR(TopLeft(grid, cells[4]).y, 90, 1e-3);
    // The cell size replaces the child's own 1 x 1.
    EXPECT_FLOAT_EQ(cells[4]->width(), 100);
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // The fixed count overrides the three columns that would fit, so the fifth child moves to the
    // third row, 2 x 90 down.
    g->constraintCount = 2;
    g->Rebuild();
    EXPECT_NEAR(TopLeft(grid, cells[4]).y, 180, 1e-3);

    // A message list: a line break in the first label pushes the second one down at once.
    RectTransform* list =
        UIFactory::Rect(canvasNode, "list", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 600});
    auto* v = list->node()->AddComponent<VerticalLayoutGroup>();
    v->childForceExpandWidth = true;
    RectTransform* first =
        UIFactory::Rect(list->node(), "first", {0, 0}, {0, 0}, {0, 0}, {600, 10});
    auto* label = first->node()->AddComponent<Text>();
    label->fontSize = 30;
    label->SetText("Pingloom有新消息");
    RectTransform* second =
        UIFactory::Rect(list->node(), "second", {0, 0}, {0, 0}, {0, 0}, {600, 40});
    v->Rebuild();
    // No padding or spacing is set on this list, so the second child's top gives the label's
    // height. It is measured instead of written as a number because it depends on the font.
    const float oneLine = TopLeft(list, second).y;
    EXPECT_GT(oneLine, 30);
    label->SetText("Pingloom有新消息\n你感到后背一阵恶寒...");
    v->Rebuild();
    EXPECT_NEAR(TopLeft(list, second).y, oneLine * 2, 1);

    // With a fitter the list itself grows to hold its lines, its top edge staying put.
    list->pivot = {0.5f, 1};
    auto* fitter = list->node()->AddComponent<ContentSizeFitter>();
    // Only the vertical fit is set, so the width must stay 600 while the height becomes two text
    // lines plus the second child's 40.
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    v->Rebuild();
    EXPECT_NEAR(list->height(), oneLine * 2 + 40, 1);
    EXPECT_FLOAT_EQ(list->width(), 600);
}
