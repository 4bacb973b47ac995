#pragma once
// Turns one SDL event into calls on engine::Input. Kept apart from the window so the mapping can be
// tested with synthetic events.
union SDL_Event;

namespace engine {

class EventPump {
public:
    struct PointerState {
        bool captured = false;  // relative mouse: the pointer moves by the reported deltas
        float x = 0, y = 0;     // last pointer position in window pixels
        int windowW = 1, windowH = 1;
    };
    // Returns false for a request to quit (window closed).
    static bool Translate(const SDL_Event& event, PointerState& pointer);
};

}  // namespace engine
