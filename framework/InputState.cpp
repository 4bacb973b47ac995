/*
 * Holds the table that links each action's number to its authored name and a Chinese label, and
 * reads actions through it; an unknown action fails and leaves v unchanged.
 */
#include "framework/InputState.h"

// The numbers must agree with InputState, since Read casts them straight to it.
template <>
const EnumTable EnumText<InputState>::table = {
    {0, "Front", "前"},
    {1, "After", "后"},
    {2, "Left", "左"},
    {3, "Right", "右"},
    {4, "Shift", "奔跑"},
    {5, "E", "交互"},
    {6, "Flashlight", "手电筒"},
    {7, "EscGame", "设置界面-游戏"},
    {8, "EscWnd", "设置界面-首页"},
};

bool engine::FieldCodec<InputState>::Read(const Json& j, InputState& v, ReadContext& ctx,
                                          const std::string& key) {
    const EnumEntry* e = FindEnumEntry(EnumText<InputState>::table, j);
    if (!e) return ctx.Fail(key, "unknown action " + j.Dump());
    v = static_cast<InputState>(e->value);
    return true;
}
