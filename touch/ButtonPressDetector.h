#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerHandler.h"

// Press, hold, drag and release callbacks for any on-screen control. Times are game time, so a
// press made while the game is paused still reads as this frame's press until time moves on.
class ButtonPressDetector : public engine::Behaviour, public engine::ui::PointerHandler {
public:
    using Callback = std::function<void(const engine::ui::PointerEventData*)>;
    // Every frame while held, with no event.
    Callback _Update;
    Callback _Drag, _Down, _Up;
    bool isButtonPressed = false;
    float downTime = -1, upTime = -1;

    bool Get() const { return isButtonPressed; }
    bool GetDown() const;
    bool GetUp() const;
    // How long the last press lasted.
    float UpTime() const { return upTime - downTime; }

    unsigned HandledPointerEvents() const override;
    void OnPointerDown(const engine::ui::PointerEventData& e) override;
    void OnPointerUp(const engine::ui::PointerEventData& e) override;
    void OnDrag(const engine::ui::PointerEventData& e) override;
    void Update() override;
};
