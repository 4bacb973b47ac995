#pragma once
#include "framework/EnumText.h"

enum class OutpostType { Basic = 0, Extra1 = 1, Challeng = 2, Custom = 3 };

// Names as the command line and the trace spell them; labels as the play screen shows them.
template <>
const EnumTable EnumText<OutpostType>::table;
