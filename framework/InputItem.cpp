#include "framework/InputItem.h"

#include <array>
#include <string_view>

#include "engine/input/Input.h"

namespace {

// The game root's window states in value order, as the bindings file names them.
constexpr std::array<std::string_view, 3> kWindowNames = {"Game", "Transition", "Select"};

bool ReadWindow(const engine::Json& j, int& out, engine::ReadContext& ctx, const std::string& key) {
    if (j.isNumber()) {
        out = static_cast<int>(j.asInt());
        if (out >= 0 && out < static_cast<int>(kWindowNames.size())) return true;
        return ctx.Fail(key, "no window state has the value " + std::to_string(out));
    }
    if (j.isString())
        for (std::size_t i = 0; i < kWindowNames.size(); ++i)
            if (kWindowNames[i] == j.asString()) {
                out = static_cast<int>(i);
                return true;
            }
    return ctx.Fail(key, "expected a window state (Game, Transition or Select), found " + j.Dump());
}

bool ReadKey(const engine::Json& j, engine::KeyCode& out, engine::ReadContext& ctx, const std::string& key) {
    if (j.isNull() || (j.isString() && j.asString().empty())) {
        out = engine::Key::None;
        return true;
    }
    if (j.isNumber()) {
        out = static_cast<engine::KeyCode>(j.asInt());
        if (out >= 0 && out < engine::Input::KeyCount) return true;
        return ctx.Fail(key, "key code " + std::to_string(out) + " is out of range");
    }
    if (!j.isString()) return ctx.Fail(key, std::string("expected a key name, found ") + j.typeName());
    out = engine::Input::KeyFromName(j.asString());
    if (out == engine::Key::None) return ctx.Fail(key, "unknown key \"" + j.asString() + "\"");
    return true;
}

}  // namespace

bool InputItem::Matches(bool (*test)(engine::KeyCode)) const {
    if (test(MainValue)) return true;
    return SpareValue != engine::Key::None && test(SpareValue);
}

bool engine::FieldCodec<InputItem>::Read(const Json& j, InputItem& v, ReadContext& ctx, const std::string& key) {
    if (!j.isObject()) return ctx.Fail(key, std::string("expected a binding object, found ") + j.typeName());
    InputItem item;
    bool sawWindow = false, sawMain = false;
    for (const auto& [name, value] : j.members()) {
        const std::string where = key + "." + name;
        if (name == "Window") {
            if (!ReadWindow(value, item.Window, ctx, where)) return false;
            sawWindow = true;
        } else if (name == "MainValue") {
            if (!ReadKey(value, item.MainValue, ctx, where)) return false;
            sawMain = item.MainValue != engine::Key::None;
        } else if (name == "SpareValue") {
            if (!ReadKey(value, item.SpareValue, ctx, where)) return false;
        } else if (ctx.strict) {
            return ctx.Fail(where, "unknown key");
        }
    }
    if (!sawWindow) return ctx.Fail(key, "a binding needs a \"Window\"");
    if (!sawMain) return ctx.Fail(key, "a binding needs a \"MainValue\" key");
    v = item;
    return true;
}

engine::Json engine::FieldCodec<InputItem>::Write(const InputItem& v) {
    Json j = Json::Object();
    const auto w = static_cast<std::size_t>(v.Window);
    j.set("Window", w < kWindowNames.size() ? Json(std::string(kWindowNames[w])) : Json(v.Window));
    j.set("MainValue", Json(Input::KeyName(v.MainValue)));
    j.set("SpareValue", Json(Input::KeyName(v.SpareValue)));
    return j;
}
