/*
 * Polls the first finger each frame and turns it into a handle position and a direction. Update
 * decides whether the finger steers, with inMove carrying that decision between frames, and Steer
 * does the geometry for Update and OnDrag alike.
 */
#include "touch/AndroidInputOld.h"

#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace {
const bool kRegistered = engine::TypeRegistry::Component<AndroidInputOld>("AndroidInputOld").Done();

// The first finger on the screen, in screen pixels; the mouse stands in for it on the desktop.
bool FirstTouch(engine::Vector2& screen) {
    // A real touch goes before the mouse, which is asked only when no finger is down.
    if (engine::Input::TouchCount() > 0) {
        screen = engine::ui::Canvas::WindowToScreen(engine::Input::Touches().front().position);
        return true;
    }
    if (!engine::Input::GetPointerButton(engine::Input::Left)) return false;
    screen = engine::ui::Canvas::WindowToScreen(engine::Input::PointerPosition());
    return true;
}
}  // namespace

engine::Node* AndroidInputOld::Handle() const { return node()->GetChild(0); }

void AndroidInputOld::Update() {
    auto* base = engine::ui::RectTransform::Of(node());
    if (!base) return;
    engine::Vector2 touch;
    if (!FirstTouch(touch)) {
        inMove = false;
        // With no finger left the handle returns to the rect's centre, which need not be the local
        // origin.
        if (auto* h = engine::ui::RectTransform::Of(Handle()))
            h->SetLocalPosition(base->rect().center());
        inputDirection = {};
        return;
    }
    // Tested only until steering begins, so the finger may then leave the base without losing the
    // stick.
    if (!inMove) inMove = base->ContainsScreenPoint(touch);
    if (inMove) Steer(touch);
}

void AndroidInputOld::OnDrag(const engine::ui::PointerEventData& e) { Steer(e.position); }

void AndroidInputOld::Steer(engine::Vector2 screen) {
    auto* base = engine::ui::RectTransform::Of(node());
    engine::Vector2 local;
    if (!base || !base->ScreenToLocal(screen, local)) return;
    const engine::Rect r = base->rect();
    // A base with no width would make the scale below divide by zero.
    if (r.width <= 0) return;
    const engine::Vector2 corner{r.xMin(), r.yMin()};
    const engine::Vector2 half{r.width * 0.5f, r.height * 0.5f};
    const float reach = r.width * 0.5f;
    showPos = local - corner;
    // Held to the base's circle.
    const engine::Vector2 off = showPos - half;
    if (off.magnitude() > reach) showPos = half + off.normalized() * reach;
    if (auto* h = engine::ui::RectTransform::Of(Handle())) h->SetLocalPosition(corner + showPos);
    // Scales the circle to length 1: on a base 200 wide, a handle 50 right of the centre gives
    // (0.5, 0).
    inputDirection = (showPos - half) * (2.0f / r.width);
}
