#pragma once
#include "framework/NamedEnumCodec.h"

// A student's weakness: what frightens her.
enum class StuTerrorEnum { Flash = 0, Noise = 1, Cold = 2, Monitor = 3, NotHave = 4 };

template <>
const EnumTable EnumText<StuTerrorEnum>::table;

template <>
struct engine::FieldCodec<StuTerrorEnum> : NamedEnumCodec<StuTerrorEnum> {};
