/*
 * Keeps one constrained value and mirrors it into the anchors of the fill and the handle. Pointer
 * input becomes a 0 to 1 fraction of the track, then a value through SetNormalizedValue and
 * SetValue. Every write ends in SetValueWithoutNotify or Awake, which constrain first and refresh
 * the visuals after.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/math/Mathf.h"

namespace engine::ui {

namespace {
bool Horizontal(Slider::Direction d) {
    return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft;
}
bool Reversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
}  // namespace

float Slider::Constrain(float v) const {
    // The bounds may be given in either order; sorting them keeps the clamp valid when minValue is
    // the larger.
    const float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    // Constraining happens inside the callback, so setting 5 on a 0 to 1 slider already at 1 is no
    // change and fires nothing.
    SetNotifying(onValueChanged, value_, [&] { SetValueWithoutNotify(v); });
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Constrain(v);
    RefreshVisuals();
}

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero below. Swapped bounds work: from 10 to 0, a value of 2.5
    // gives -7.5 / -10 = 0.75.
    if (Mathf::Approximately(minValue, maxValue)) return 0;
    return Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(t)));
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) FollowPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) FollowPointer(e.position);
}

void Slider::Awake() {
    Selectable::Awake();
    // Brings the starting value into range without an event: the default 0 becomes 5 on a slider
    // from 5 to 10.
    value_ = Constrain(value_);
    RefreshVisuals();
}

// The handle travels inside its parent's rectangle; without a handle, the fill's parent, else
// the slider itself, sets the track.
void Slider::FollowPointer(Vector2 screen) {
    const RectTransform* track = RectTransform::Of(node());
    if (handleRect)
        track = RectTransform::Of(handleRect->parent());
    else if (fillRect)
        track = RectTransform::Of(fillRect->parent());
    Vector2 local;
    if (!track || !track->ScreenToLocal(screen, local)) return;
    const Rect r = track->rect();
    float t = Horizontal(direction) ? (r.width > 0 ? (local.x - r.x) / r.width : 0)
                                    : (r.height > 0 ? (local.y - r.y) / r.height : 0);
    // On a track with x = -100 and width 200, a pointer at local x 50 gives 0.75, or 0.25 when
    // right to left. Positions past the ends are clamped by SetNormalizedValue.
    if (Reversed(direction)) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::RefreshVisuals() {
    const float t = normalizedValue();
    const bool horizontal = Horizontal(direction);
    const bool reversed = Reversed(direction);
    if (RectTransform* f = RectTransform::Of(fillRect.get())) {
        // Both anchors are reset before one edge moves, so a changed direction leaves nothing
        // behind from the old axis.
        f->anchorMin = {0, 0};
        f->anchorMax = {1, 1};
        float& lo = horizontal ? f->anchorMin.x : f->anchorMin.y;
        float& hi = horizontal ? f->anchorMax.x : f->anchorMax.y;
        if (reversed)
            lo = 1 - t;
        else
            hi = t;
    }
    if (RectTransform* h = RectTransform::Of(handleRect.get())) {
        const float at = reversed ? 1 - t : t;
        if (horizontal) {
            h->anchorMin = {at, 0};
            h->anchorMax = {at, 1};
        } else {
            h->anchorMin = {0, at};
            h->anchorMax = {1, at};
        }
        h->anchoredPosition = {};
    }
}

}  // namespace engine::ui
