#pragma once
#include "engine/core/Reflection.h"
#include "engine/input/KeyCode.h"

// One binding: the window state in which the action is live, a main key and a spare key.
// `Window` holds the window-state enumeration's value so that the generic manager can compare it
// with any enumeration it is given.
class InputItem {
public:
    int Window = 0;
    engine::KeyCode MainValue = engine::Key::None;
    engine::KeyCode SpareValue = engine::Key::None;  // 0: no spare key

    // The main key passes `test`, or there is a spare key and it passes. Key code 0 is never
    // offered to `test` as a spare, although 0 is itself a valid code.
    bool Matches(bool (*test)(engine::KeyCode)) const;
};

// Authored as {"Window": "Game", "MainValue": "F", "SpareValue": "Right Shift"}: window states
// and keys by name (numbers are accepted too); a missing or empty spare means none.
template <>
struct engine::FieldCodec<InputItem> {
    static bool Read(const Json& j, InputItem& v, ReadContext& ctx, const std::string& key);
    static Json Write(const InputItem& v);
};
