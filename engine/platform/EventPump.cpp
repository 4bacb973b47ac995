/*
 * Maps one SDL event to key, pointer or touch calls on Input. The PointerState has to be carried
 * from one event to the next, because captured motion adds to the position left by earlier events.
 * Its window size must be filled in before finger events arrive. Event types without a case are
 * ignored and return true.
 */
#include "engine/platform/EventPump.h"

#include <SDL.h>

#include "engine/input/Input.h"

namespace engine {

bool EventPump::Translate(const SDL_Event& e, PointerState& ptr) {
    switch (e.type) {
        case SDL_QUIT: return false;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Our key codes are SDL scancodes: positions, so W/A/S/D work on any layout.
            Input::SetKey(static_cast<KeyCode>(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger events already said it
            // Captured motion is summed without clamping, so the position may leave the window: x
            // 100 with xrel -150 gives -50.
            if (ptr.captured) {
                ptr.x += static_cast<float>(e.motion.xrel);
                ptr.y += static_cast<float>(e.motion.yrel);
            } else {
                ptr.x = static_cast<float>(e.motion.x);
                ptr.y = static_cast<float>(e.motion.y);
            }
            Input::SetPointerPosition({ptr.x, ptr.y});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int button = e.button.button == SDL_BUTTON_LEFT     ? Input::Left
                         : e.button.button == SDL_BUTTON_RIGHT  ? Input::Right
                         : e.button.button == SDL_BUTTON_MIDDLE ? Input::Middle
                                                                : -1;
            // Other buttons are dropped before the stored position is touched.
            if (button < 0) break;
            // While captured, the summed position is reported instead of the event's own
            // coordinates, so a click does not make the pointer jump.
            if (!ptr.captured) {
                ptr.x = static_cast<float>(e.button.x);
                ptr.y = static_cast<float>(e.button.y);
            }
            if (e.type == SDL_MOUSEBUTTONDOWN)
                Input::PointerDown({ptr.x, ptr.y}, button);
            else
                Input::PointerUp({ptr.x, ptr.y}, button);
            break;
        }
        // With windowW 1280, a finger x of 0.25 becomes 320.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates come normalised to the window.
            Vector2 p{e.tfinger.x * ptr.windowW, e.tfinger.y * ptr.windowH};
            auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
                Input::TouchDown(id, p);
            else if (e.type == SDL_FINGERMOTION)
                Input::TouchMove(id, p);
            else
                Input::TouchUp(id, p);
            break;
        }
        default: break;
    }
    return true;
}

}  // namespace engine
