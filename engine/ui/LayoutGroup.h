#pragma once
// Places a node's active children. Groups lay out every frame before input and drawing; code
// that needs positions at once (after changing a label) calls Rebuild.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/TextLayout.h"

namespace engine {
class Node;
}

namespace engine::ui {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    LayoutGroup() { Track(this, true); }
    ~LayoutGroup() override { Track(this, false); }

    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Sizes and places the children now, nested groups below included.
    void Rebuild();
    // What the group would like to be, from its children.
    virtual Vector2 PreferredSize() const = 0;

    // A child's preferred size: its layout element, else its own group, else its label, else its rect.
    static Vector2 PreferredSizeOf(const Node* node);
    static Vector2 FlexibleOf(const Node* node);
    // Every live fitter and group below `root` (itself included), parents before children.
    static void RebuildAll(Node* root);
    // Fitters and groups say when they are made and destroyed, so a pass over a tree that holds
    // none of them costs nothing.
    static void Track(Component* layout, bool live);

protected:
    virtual void Arrange() = 0;
    std::vector<RectTransform*> LayoutChildren() const;
    // Puts a child at (x, y) from the group's top-left corner, y down, with the given size.
    static void Place(RectTransform* child, float x, float y, float w, float h);
    Vector2 InnerSize() const;

private:
    static void RebuildActive(Node* node);
};

}  // namespace engine::ui
