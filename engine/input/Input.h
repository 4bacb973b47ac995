#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

// The input server: keyboard, pointer, touches and the two virtual sticks.
//
// Two halves. Backends (the SDL event pump, the headless script reader, tests) call the setters
// at any time between frames; they write a live state. The frame loop calls BeginFrame() once at
// the start of each frame, which turns everything written since the previous BeginFrame() into
// the snapshot that every query answers from. So queries are stable for the whole frame, a key
// pressed and released between two frames reports both GetKeyDown and GetKeyUp in one frame,
// and nothing here depends on game time (input keeps working while the time scale is 0).
class Input {
public:
    static constexpr int KeyCount = 512;   // valid codes are 1 .. KeyCount - 1
    static constexpr int ButtonCount = 3;  // pointer buttons

    enum class Stick { Move, Look };
    enum PointerButton { Left = 0, Right = 1, Middle = 2 };

    // ---- frame -----------------------------------------------------------------------------
    // Publishes what the backends wrote since the last call; clears last frame's edges.
    // Runtime::Step calls it first thing in every frame.
    static void BeginFrame();
    // Drops every key, button, touch and stick, live and published (tests, a new session).
    static void Reset();

    // ---- queries (this frame's snapshot) -----------------------------------------------------
    // Out-of-range codes and 0 are never held, pressed or released.
    static bool GetKey(KeyCode code);
    static bool GetKeyDown(KeyCode code);
    static bool GetKeyUp(KeyCode code);
    // The lowest held key code, or 0 when no key is held.
    static KeyCode FirstHeldKey();

    // Pointer position in window pixels, origin top-left; delta is the move since last frame.
    static Vector2 PointerPosition();
    static Vector2 PointerDelta();
    static bool GetPointerButton(int button);
    static bool GetPointerButtonDown(int button);
    static bool GetPointerButtonUp(int button);

    // Fingers in the order they went down. A finger lifted since the last frame is still listed
    // this frame with phase Ended (also when it went down in the same frame), then dropped.
    static int TouchCount();
    static const std::vector<Touch>& Touches();

    // Each component in [-1, 1]; zero when let go.
    static Vector2 GetStick(Stick stick);

    // ---- key names -----------------------------------------------------------------------------
    // Names as the scripts and the authored bindings write them: "W", "Left Shift", "Escape".
    // Matching ignores case. An unknown name gives 0.
    static KeyCode KeyFromName(std::string_view name);
    // "" for 0 or a code without a name.
    static std::string KeyName(KeyCode code);

    // ---- setters for backends (call between frames) -------------------------------------------
    // Key went down (true) or up (false). Repeats of the same state are ignored, so an OS
    // auto-repeat needs no filtering. Codes outside 1 .. KeyCount - 1 are ignored.
    static void SetKey(KeyCode code, bool down);
    // Pointer moved to a window-pixel position.
    static void SetPointerPosition(Vector2 position);
    // Pointer button went down or up (PointerButton); other buttons are ignored.
    static void SetPointerButton(int button, bool down);
    // Moves the pointer there, then presses or releases the button: one click half.
    static void PointerDown(Vector2 position, int button = Left);
    static void PointerUp(Vector2 position, int button = Left);
    // A finger went down, moved or went up. Moves and ups of unknown fingers are ignored; a
    // down for a finger already down just moves it.
    static void TouchDown(std::int64_t id, Vector2 position);
    static void TouchMove(std::int64_t id, Vector2 position);
    static void TouchUp(std::int64_t id, Vector2 position);
    // Holds a stick at a vector until the next call; components are clamped to [-1, 1] and a
    // NaN component counts as 0. Zero lets go.
    static void SetStick(Stick stick, Vector2 value);
    // Desktop play: while on, held W/A/S/D push the move stick (x right, y forward) and pointer
    // motion pushes the look stick (x right, y up; `pixelsPerFullTurn` of motion in one frame is
    // full deflection). They override a stick only in frames where they are non-zero.
    static void SetDesktopSticks(bool on, float pixelsPerFullTurn = 20);
    // The keys that push the move stick in desktop play, two per direction (0: none); W/S/A/D
    // until set.
    struct MoveKeys {
        KeyCode forward[2], back[2], left[2], right[2];
    };
    static void SetMoveKeys(const MoveKeys& keys);
};

}  // namespace engine
