#pragma once
// Wires the demo window: listeners that report into the status line, the drag pad, the keys.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace engine::ui {
class Button;
class Dropdown;
class Slider;
class Text;
class Toggle;
}  // namespace engine::ui

class UIDemoDriver : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;

private:
    void Report(const std::string& what);
    engine::ui::Text* Label(const char* path) const;

    std::string lastEvent_ = "就绪";
    int clicks_ = 0;
    int fingers_ = 0;
    // Found once in Start; the keys and the status line use them every frame.
    engine::Handle<engine::ui::Button> start_;
    engine::Handle<engine::ui::Toggle> come_;
    engine::Handle<engine::ui::Slider> music_;
    engine::Handle<engine::ui::Dropdown> difficulty_, mode_;
    engine::Handle<engine::ui::Text> status_;
};
