/*
 * Names each grade; the numbers must match Rank, since the codec casts them.
 */
#include "framework/Rank.h"

template <>
const EnumTable EnumText<Rank>::table = {
    {0, "E", ""}, {1, "D", ""},  {2, "C", ""},   {3, "B", ""},  {4, "A", ""},
    {5, "S", ""}, {6, "SS", ""}, {7, "SSS", ""}, {8, "EX", ""},
};
