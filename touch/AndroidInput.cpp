#include "touch/AndroidInput.h"

#include "engine/core/Reflection.h"
#include "engine/input/Input.h"

namespace {
const bool kRegistered = engine::TypeRegistry::Component<AndroidInput>("AndroidInput").Done();
}

void AndroidInput::Update() {
    inputMove = engine::Input::GetStick(engine::Input::Stick::Move);
    inputRotate = engine::Input::GetStick(engine::Input::Stick::Look);
}
