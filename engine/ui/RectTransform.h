#pragma once
// The rectangle of a UI node, laid out against its parent's rectangle. Units are canvas units;
// y points up. Rotation about z and scale are the node's own local rotation and scale, so the UI
// and the scene tree never disagree about them.
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Affine2D.h"

namespace engine {
class Node;
}

namespace engine::ui {

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;     // pivot relative to the anchors' reference point
    Vector2 sizeDelta{100, 100};  // size beyond the anchors' span

    // The parent's rectangle in its own space; a node outside any rect transform has none.
    Rect ParentRect() const;
    // This rectangle in its own space: the pivot is the origin.
    Rect rect() const;
    float width() const { return rect().width; }
    float height() const { return rect().height; }
    // Sets the size with the anchors kept, adjusting sizeDelta.
    void SetSize(Vector2 size);

    // Pivot position in the parent's space.
    Vector2 localPosition() const;
    void SetLocalPosition(Vector2 p);
    float localRotationZ() const;
    void SetLocalRotationZ(float degrees);
    Vector2 localScale() const;
    void SetLocalScale(Vector2 s);

    // Local space to the parent's space: pivot position, rotation about z, scale.
    Affine2D LocalToParent() const;
    // The same three given the parent's rectangle, for passes that walk down the tree and so
    // already know it.
    Rect RectIn(const Rect& parentRect) const;
    Vector2 LocalPositionIn(const Rect& parentRect) const;
    Affine2D LocalToParentIn(const Rect& parentRect) const;
    // Local space to screen pixels (y up, origin bottom-left), through every parent up to the canvas.
    Affine2D LocalToScreen() const;
    // Screen position of the pivot; setting it moves anchoredPosition.
    Vector2 screenPosition() const;
    void SetScreenPosition(Vector2 p);
    // False when the transform collapses (zero scale), leaving `local` untouched.
    bool ScreenToLocal(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // Moves the node under a new parent, keeping its place on screen when asked.
    void SetParent(Node* parent, bool keepScreenPosition = true);

    // The rect transform of a node, or null.
    static RectTransform* Of(const Node* node);
};

}  // namespace engine::ui
