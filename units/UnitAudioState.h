/*
 * Fixes the number of each voice-line category and hooks the enum to the named codec; the names
 * stand in units/UnitAudioData_SO.cpp.
 */
#pragma once
#include "framework/NamedEnumCodec.h"

// The categories of a student's voice lines.
enum class UnitAudioState {
    AVOID = 0,
    Jump = 1,
    Move = 2,
    Attack = 3,
    Dead = 4,
    Flee = 5,
    Chase = 6,
    Other1 = 7,
    Other2 = 8,
    Other3 = 9,
    LostTarget = 10,
};

template <>
const EnumTable EnumText<UnitAudioState>::table;

template <>
struct engine::FieldCodec<UnitAudioState> : NamedEnumCodec<UnitAudioState> {};
