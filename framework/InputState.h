#pragma once
#include <string>

#include "engine/core/Reflection.h"
#include "framework/EnumText.h"

// The game's named keyboard actions. Values are stored in the authored bindings; keep them.
enum class InputState : int {
    Front = 0,
    After = 1,
    Left = 2,
    Right = 3,
    Shift = 4,
    E = 5,
    Flashlight = 6,
    EscGame = 7,
    EscWnd = 8,
};

template <>
const EnumTable EnumText<InputState>::table;

// Authored files name actions ("Flashlight"); the numeric value is accepted too.
template <>
struct engine::FieldCodec<InputState> {
    static bool Read(const Json& j, InputState& v, ReadContext& ctx, const std::string& key);
    static Json Write(InputState v) { return Json(EnumText<InputState>::Name(v)); }
};
