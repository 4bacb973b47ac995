/*
 * Collects raw input into a live state and publishes it once per frame as a snapshot. The setters
 * write only the live half of one shared InputState, and the queries read only the published half.
 * BeginFrame copies one to the other, and a hook registered during static initialisation runs it
 * in the BeginFrame phase. Anything set after that call shows up in the next frame.
 */
#include "engine/input/Input.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_scancode.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/input/ButtonStates.h"
#include "engine/math/Mathf.h"

namespace engine {

// Key codes are cast straight to and from SDL scancodes, with no table between them, so the range
// and the named values must agree.
static_assert(Input::KeyCount == SDL_NUM_SCANCODES);
static_assert(Key::A == SDL_SCANCODE_A && Key::Z == SDL_SCANCODE_Z && Key::W == SDL_SCANCODE_W);
static_assert(Key::Return == SDL_SCANCODE_RETURN && Key::Escape == SDL_SCANCODE_ESCAPE &&
              Key::Space == SDL_SCANCODE_SPACE && Key::Tab == SDL_SCANCODE_TAB &&
              Key::Backspace == SDL_SCANCODE_BACKSPACE);
static_assert(Key::Right == SDL_SCANCODE_RIGHT && Key::Left == SDL_SCANCODE_LEFT &&
              Key::Down == SDL_SCANCODE_DOWN && Key::Up == SDL_SCANCODE_UP);
static_assert(Key::LeftCtrl == SDL_SCANCODE_LCTRL && Key::LeftShift == SDL_SCANCODE_LSHIFT &&
              Key::LeftAlt == SDL_SCANCODE_LALT && Key::RightCtrl == SDL_SCANCODE_RCTRL &&
              Key::RightShift == SDL_SCANCODE_RSHIFT && Key::RightAlt == SDL_SCANCODE_RALT);

namespace {

// The flags gather what happened to a finger since the last BeginFrame, which reduces them to a
// single phase.
struct LiveTouch {
    Touch touch;
    bool began = false, moved = false, ended = false;
};

struct InputState {
    ButtonStates<Input::KeyCount> keys;
    ButtonStates<Input::ButtonCount> buttons;
    Vector2 livePointer, pointer, pointerDelta;
    // pointerReported is set by the first position written; pointerPublished follows at the next
    // BeginFrame, and only then is there an earlier position to measure a delta from.
    bool pointerReported = false, pointerPublished = false;
    std::vector<LiveTouch> liveTouches;
    std::vector<Touch> touches;
    Vector2 liveSticks[2], sticks[2];
    bool desktopSticks = false;
    float pixelsPerFullTurn = 20;
    Input::MoveKeys moveKeys{
        {Key::W, Key::None}, {Key::S, Key::None}, {Key::A, Key::None}, {Key::D, Key::None}};
};

// Built on first use, so it is ready even for a call made during static initialisation.
InputState& State() {
    static InputState state;
    return state;
}

// The finger still down under this id; a lifted one waiting to be published does not count.
LiveTouch* FindDownTouch(std::int64_t id) {
    for (auto& t : State().liveTouches)
        if (t.touch.id == id && !t.ended) return &t;
    return nullptr;
}

float ClampUnit(float v) { return std::isnan(v) ? 0.0f : Mathf::Clamp(v, -1.0f, 1.0f); }

int StickIndex(Input::Stick stick) { return stick == Input::Stick::Move ? 0 : 1; }

// Code 0 means no key, so it is refused here although ButtonStates would accept it as an index.
bool ValidKey(KeyCode code) { return code > 0 && code < Input::KeyCount; }

// Input is the first thing a frame does, before every other service and behaviour.
const int kFrameHook = Runtime::Get().AddHook(FramePhase::BeginFrame, &Input::BeginFrame, -1000);

}  // namespace

// The order matters: keys are committed before the desktop sticks read them, and the pointer delta
// is taken before the old position is overwritten.
void Input::BeginFrame() {
    InputState& s = State();
    s.keys.Commit();
    s.buttons.Commit();
    // The first position ever reported is where the pointer is, not a jump from the origin.
    s.pointerDelta = s.pointerPublished ? s.livePointer - s.pointer : Vector2::zero();
    s.pointer = s.livePointer;
    s.pointerPublished = s.pointerReported;
    // Starts from the backend's stick values, so they show again as soon as the desktop keys or
    // pointer go idle.
    s.sticks[0] = s.liveSticks[0];
    s.sticks[1] = s.liveSticks[1];
    if (s.desktopSticks) {
        const auto held = [&](const KeyCode(&pair)[2]) {
            return (ValidKey(pair[0]) && s.keys.Held(pair[0])) ||
                   (ValidKey(pair[1]) && s.keys.Held(pair[1]));
        };
        // Opposite keys held together cancel to 0.
        const auto axis = [&](const KeyCode(&plus)[2], const KeyCode(&minus)[2]) {
            return (held(plus) ? 1.0f : 0.0f) - (held(minus) ? 1.0f : 0.0f);
        };
        const MoveKeys& k = s.moveKeys;
        // Not normalised: forward and right together give (1, 1), which is longer than 1.
        const Vector2 move{axis(k.right, k.left), axis(k.forward, k.back)};
        if (move != Vector2::zero()) s.sticks[0] = move;
        // At 20 pixels for full deflection, a move of 10 right and 5 down gives (0.5, 0.25),
        // stored as (0.5, -0.25) because window y grows downward. A move of 40 pixels gives 2 and
        // is clamped to 1.
        const Vector2 look = s.pointerDelta / s.pixelsPerFullTurn;
        if (look != Vector2::zero()) s.sticks[1] = {ClampUnit(look.x), ClampUnit(-look.y)};
    }

    // Fingers that ended were published last frame; drop them before publishing this one.
    s.touches.clear();
    for (auto& t : s.liveTouches) {
        // Only one phase is reported, in this priority. A finger that went down and up between two
        // frames shows as Ended, and one that went down and moved shows as Began at its newest
        // position.
        t.touch.phase = t.ended   ? TouchPhase::Ended
                        : t.began ? TouchPhase::Began
                        : t.moved ? TouchPhase::Moved
                                  : TouchPhase::Stationary;
        t.began = t.moved = false;
        s.touches.push_back(t.touch);
    }
    // Erased only after being copied into touches, so Ended is visible for exactly one frame.
    std::erase_if(s.liveTouches, [](const LiveTouch& t) { return t.ended; });
}

// Also turns desktop sticks off and restores the default move keys.
void Input::Reset() { State() = InputState{}; }

bool Input::GetKey(KeyCode code) { return ValidKey(code) && State().keys.Held(code); }
bool Input::GetKeyDown(KeyCode code) { return ValidKey(code) && State().keys.Down(code); }
bool Input::GetKeyUp(KeyCode code) { return ValidKey(code) && State().keys.Up(code); }

KeyCode Input::FirstHeldKey() {
    const auto& keys = State().keys;
    if (!keys.AnyHeld()) return Key::None;
    // Starts at 1 because 0 is the "no key" result.
    for (KeyCode code = 1; code < KeyCount; ++code)
        if (keys.Held(code)) return code;
    return Key::None;
}

Vector2 Input::PointerPosition() { return State().pointer; }
Vector2 Input::PointerDelta() { return State().pointerDelta; }
// Only negatives are checked here; ButtonStates refuses indexes that are too high.
bool Input::GetPointerButton(int button) { return button >= 0 && State().buttons.Held(button); }
bool Input::GetPointerButtonDown(int button) { return button >= 0 && State().buttons.Down(button); }
bool Input::GetPointerButtonUp(int button) { return button >= 0 && State().buttons.Up(button); }

int Input::TouchCount() { return static_cast<int>(State().touches.size()); }
// Refers to the list that BeginFrame clears and refills, so copy a touch to keep it beyond the
// frame.
const std::vector<Touch>& Input::Touches() { return State().touches; }

Vector2 Input::GetStick(Stick stick) { return State().sticks[StickIndex(stick)]; }

KeyCode Input::KeyFromName(std::string_view name) {
    if (name.empty()) return Key::None;
    // The platform's name table is a plain lookup; it needs no initialised video or events.
    const std::string text(name);
    // SDL needs a null-terminated string, which a string_view does not promise, hence the copy.
    // SDL returns scancode 0 for an unknown name, which equals Key::None.
    return static_cast<KeyCode>(SDL_GetScancodeFromName(text.c_str()));
}

std::string Input::KeyName(KeyCode code) {
    if (!ValidKey(code)) return {};
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
}

void Input::SetKey(KeyCode code, bool down) {
    if (ValidKey(code)) State().keys.Set(code, down);
}

void Input::SetPointerPosition(Vector2 position) {
    State().livePointer = position;
    State().pointerReported = true;
}

void Input::SetPointerButton(int button, bool down) {
    if (button >= 0) State().buttons.Set(button, down);
}

void Input::PointerDown(Vector2 position, int button) {
    SetPointerPosition(position);
    SetPointerButton(button, true);
}

void Input::PointerUp(Vector2 position, int button) {
    SetPointerPosition(position);
    SetPointerButton(button, false);
}

void Input::TouchDown(std::int64_t id, Vector2 position) {
    if (FindDownTouch(id)) {
        TouchMove(id, position);
        return;
    }
    // A finger id reused after its up in the same frame starts a new touch; the ended one stays
    // until it has been published.
    LiveTouch fresh;
    fresh.touch.id = id;
    fresh.touch.position = position;
    fresh.began = true;
    State().liveTouches.push_back(fresh);
}

void Input::TouchMove(std::int64_t id, Vector2 position) {
    if (LiveTouch* t = FindDownTouch(id)) {
        t->touch.position = position;
        t->moved = true;
    }
}

// Only marks the touch; BeginFrame still has to publish it before it is removed. Until then the
// same id can go down again as a separate entry.
void Input::TouchUp(std::int64_t id, Vector2 position) {
    if (LiveTouch* t = FindDownTouch(id)) {
        t->touch.position = position;
        t->ended = true;
    }
}

void Input::SetDesktopSticks(bool on, float pixelsPerFullTurn) {
    State().desktopSticks = on;
    // A zero, negative or NaN value falls back to 20, as BeginFrame divides by it.
    State().pixelsPerFullTurn = pixelsPerFullTurn > 0 ? pixelsPerFullTurn : 20;
}

void Input::SetMoveKeys(const MoveKeys& keys) { State().moveKeys = keys; }

void Input::SetStick(Stick stick, Vector2 value) {
    State().liveSticks[StickIndex(stick)] = {ClampUnit(value.x), ClampUnit(value.y)};
}

}  // namespace engine
