/*
 * Pairs each UnitState number with its text name and Chinese label, so numbers here must match the
 * enum.
 */
#include "framework/UnitState.h"

template <>
const EnumTable EnumText<UnitState>::table = {
    {0, "GRAND", "休息"},    {1, "PATROL", "游荡"},   {2, "Move", "移动"},
    {3, "ATTACK", "攻击"},   {4, "Flee", "逃离"},     {5, "Chase", "追逐"},
    {6, "DEADLINE", "死线"}, {7, "KILL", "等待跳杀"}, {8, "JUMP", "被/进行 跳杀"},
    {9, "Hiding", "躲藏"},   {10, "Show", "空状态"},
};
