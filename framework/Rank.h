#pragma once
#include "framework/NamedEnumCodec.h"

// Grades of a student's attributes, lowest first.
enum class Rank { E = 0, D = 1, C = 2, B = 3, A = 4, S = 5, SS = 6, SSS = 7, EX = 8 };

template <>
const EnumTable EnumText<Rank>::table;

template <>
struct engine::FieldCodec<Rank> : NamedEnumCodec<Rank> {};
