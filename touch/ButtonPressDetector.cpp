/*
 * Turns pointer events into a held flag, two time stamps and optional callbacks. The state is set
 * before a callback runs, so the callback already sees the new one; each is tested first because
 * calling an empty std::function throws.
 */
#include "touch/ButtonPressDetector.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace {
const bool kRegistered =
    engine::TypeRegistry::Component<ButtonPressDetector>("ButtonPressDetector").Done();
}

bool ButtonPressDetector::GetDown() const { return downTime == engine::Time::time(); }
bool ButtonPressDetector::GetUp() const { return upTime == engine::Time::time(); }

unsigned ButtonPressDetector::HandledPointerEvents() const {
    return engine::ui::kPointerDown | engine::ui::kPointerUp | engine::ui::kPointerDrag;
}

void ButtonPressDetector::OnPointerDown(const engine::ui::PointerEventData& e) {
    downTime = engine::Time::time();
    isButtonPressed = true;
    if (_Down) _Down(&e);
}

void ButtonPressDetector::OnPointerUp(const engine::ui::PointerEventData& e) {
    isButtonPressed = false;
    upTime = engine::Time::time();
    if (_Up) _Up(&e);
}

void ButtonPressDetector::OnDrag(const engine::ui::PointerEventData& e) {
    if (_Drag) _Drag(&e);
}

void ButtonPressDetector::Update() {
    // Callbacks set here receive null and must not read the event.
    if (isButtonPressed && _Update) _Update(nullptr);
}
