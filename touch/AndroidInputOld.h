#pragma once
#include "engine/math/Vector2.h"
#include "engine/ui/PointerHandler.h"
#include "framework/Singleton.h"

namespace engine {
class Node;
}

// A single-finger joystick on its own square base (this node), its handle the first child. Each
// frame the first finger steers it once it lies inside the base, until no finger is left; the
// handle follows it within the base's circle. On the desktop's touch layout a held mouse button
// is that finger. A drag on the base steers it the same way. Nothing in the game reads
// inputDirection: the old layout's move stick uses it to draw its handle.
class AndroidInputOld : public Singleton<AndroidInputOld>, public engine::ui::PointerHandler {
public:
    bool inMove = false;             // a finger is steering
    engine::Vector2 inputDirection;  // within the unit circle
    engine::Vector2 showPos;         // the handle inside the base, from its lower-left corner

    void Update() override;
    unsigned HandledPointerEvents() const override { return engine::ui::kPointerDrag; }
    void OnDrag(const engine::ui::PointerEventData& e) override;

private:
    void Steer(engine::Vector2 screen);
    engine::Node* Handle() const;
};
