/*
 * Derives a node's rectangle, its position and its transform to the screen from anchors, pivot and
 * offsets, computing them afresh on each call with nothing cached. Sizes and positions depend on
 * the nearest rect transform above, so queries recurse upwards until a canvas, which supplies its
 * own rectangle and screen transform, or until no parent is left. The setters solve the same
 * formulas backwards for sizeDelta or anchoredPosition and leave the anchors alone.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace {
// The nearest rect transform above `node`; plain nodes in between pass their parent's space on.
const RectTransform* ParentOf(const Node* node) {
    for (const Node* p = node ? node->parent() : nullptr; p; p = p->parent())
        if (const RectTransform* rt = RectTransform::Of(p)) return rt;
    return nullptr;
}
}  // namespace

RectTransform* RectTransform::Of(const Node* node) {
    return node ? node->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRect() const {
    const RectTransform* parent = ParentOf(node());
    return parent ? parent->rect() : Rect();
}

Rect RectTransform::rect() const {
    if (const Canvas* canvas = node()->GetComponent<Canvas>()) return canvas->CanvasRect();
    return RectIn(ParentRect());
}

Rect RectTransform::RectIn(const Rect& parent) const {
    // Anchors from 0 to 1 in a parent 400 wide with a sizeDelta of -20 give a width of 380; a
    // centred pivot then puts the left edge at -190.
    const Vector2 size = Vector2::Scale(anchorMax - anchorMin, parent.size()) + sizeDelta;
    return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
}

void RectTransform::SetSize(Vector2 size) {
    sizeDelta = size - Vector2::Scale(anchorMax - anchorMin, ParentRect().size());
}

Vector2 RectTransform::localPosition() const { return LocalPositionIn(ParentRect()); }

Vector2 RectTransform::LocalPositionIn(const Rect& parent) const {
    // The pivot also picks the point between the anchors: a span from 0 to 1 with pivot 0.25
    // refers to a quarter of the parent's width. The parent's own corner is added next, because
    // its origin lies at its pivot.
    const Vector2 anchor = anchorMin + Vector2::Scale(anchorMax - anchorMin, pivot);
    const Vector2 reference = parent.position() + Vector2::Scale(anchor, parent.size());
    return reference + anchoredPosition;
}

// The reference point is the same before and after, so moving the offset by the difference lands
// exactly on p.
void RectTransform::SetLocalPosition(Vector2 p) { anchoredPosition += p - localPosition(); }

float RectTransform::localRotationZ() const { return node()->localEulerAngles().z; }

void RectTransform::SetLocalRotationZ(float degrees) {
    Vector3 e = node()->localEulerAngles();
    e.z = degrees;
    node()->SetLocalEulerAngles(e);
}

Vector2 RectTransform::localScale() const {
    const Vector3 s = node()->localScale();
    return {s.x, s.y};
}

void RectTransform::SetLocalScale(Vector2 s) {
    // The node's z scale is passed back unchanged.
    node()->SetLocalScale({s.x, s.y, node()->localScale().z});
}

Affine2D RectTransform::LocalToParent() const { return LocalToParentIn(ParentRect()); }

Affine2D RectTransform::LocalToParentIn(const Rect& parent) const {
    return Affine2D::TRS(LocalPositionIn(parent), localRotationZ(), localScale());
}

Affine2D RectTransform::LocalToScreen() const {
    if (const Canvas* canvas = node()->GetComponent<Canvas>()) return canvas->ToScreen();
    const Affine2D local = LocalToParent();
    const RectTransform* parent = ParentOf(node());
    // The right-hand transform applies first: local to parent, then parent to screen.
    return parent ? parent->LocalToScreen() * local : local;
}

Vector2 RectTransform::screenPosition() const { return LocalToScreen().Apply({0, 0}); }

void RectTransform::SetScreenPosition(Vector2 p) {
    const RectTransform* parent = ParentOf(node());
    if (node()->GetComponent<Canvas>()) return;  // the canvas is pinned to the window
    Affine2D toParent;
    // A collapsed parent has no inverse, so the position stays as it was.
    if (parent && !parent->LocalToScreen().Inverse(toParent)) return;
    SetLocalPosition(toParent.Apply(p));
}

bool RectTransform::ScreenToLocal(Vector2 screen, Vector2& local) const {
    Affine2D inverse;
    if (!LocalToScreen().Inverse(inverse)) return false;
    local = inverse.Apply(screen);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    if (!ScreenToLocal(screen, local)) return false;
    const Rect r = rect();
    // All four edges count as inside, so a point on an edge shared by two rectangles is in both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

void RectTransform::SetParent(Node* parent, bool keepScreenPosition) {
    // Must be read before the node moves, since the new parent changes what the same offsets mean
    // on screen.
    const Vector2 screen = screenPosition();
    node()->SetParent(parent, false);
    if (keepScreenPosition) SetScreenPosition(screen);
}

}  // namespace engine::ui
