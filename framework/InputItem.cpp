/*
 * Decodes, encodes and tests key bindings. Reading walks the members of a JSON object, sends each
 * to the window or key reader, and hands over the finished item only when a window state and a
 * real main key were found. Writing turns the same three values back into names. Matching takes
 * the key test as a function pointer, so one routine serves the held, pressed and released
 * queries.
 */
#include "framework/InputItem.h"

#include "engine/input/Input.h"
#include "framework/GameRoot.h"

namespace {

// Bindings name the game root's window states.
const EnumTable& WindowStates() { return EnumText<GameRoot::WindowState>::table; }

// The result goes into a plain int because InputItem stores the window state without its
// enumeration type. A failed lookup leaves out alone and lists the accepted names in the message.
bool ReadWindow(const engine::Json& j, int& out, engine::ReadContext& ctx, const std::string& key) {
    if (const EnumEntry* e = FindEnumEntry(WindowStates(), j)) {
        out = e->value;
        return true;
    }
    std::string names;
    for (const EnumEntry& e : WindowStates())
        names += (names.empty() ? "" : ", ") + std::string(e.name);
    return ctx.Fail(key, "expected a window state (" + names + "), found " + j.Dump());
}

bool ReadKey(const engine::Json& j, engine::KeyCode& out, engine::ReadContext& ctx,
             const std::string& key) {
    // Null and "" count as a successful read of no key; the caller decides whether that is
    // acceptable, which it is for a spare but not for a main key.
    if (j.isNull() || (j.isString() && j.asString().empty())) {
        out = engine::Key::None;
        return true;
    }
    if (j.isNumber()) {
        // Stored before the range check so that the message can quote it. Valid codes run from 0
        // to KeyCount - 1.
        out = static_cast<engine::KeyCode>(j.asInt());
        if (out >= 0 && out < engine::Input::KeyCount) return true;
        return ctx.Fail(key, "key code " + std::to_string(out) + " is out of range");
    }
    if (!j.isString())
        return ctx.Fail(key, std::string("expected a key name, found ") + j.typeName());
    // None doubles as the answer for a name that is not known, and the empty string was already
    // accepted above, so None here is an error.
    out = engine::Input::KeyFromName(j.asString());
    if (out == engine::Key::None) return ctx.Fail(key, "unknown key \"" + j.asString() + "\"");
    return true;
}

}  // namespace

bool InputItem::Matches(bool (*test)(engine::KeyCode)) const {
    if (test(MainValue)) return true;
    return SpareValue != engine::Key::None && test(SpareValue);
}

bool engine::FieldCodec<InputItem>::Read(const Json& j, InputItem& v, ReadContext& ctx,
                                         const std::string& key) {
    if (!j.isObject())
        return ctx.Fail(key, std::string("expected a binding object, found ") + j.typeName());
    // Filled apart from v, so a read that fails halfway leaves the caller's binding unchanged.
    InputItem item;
    bool sawWindow = false, sawMain = false;
    for (const auto& [name, value] : j.members()) {
        const std::string where = key + "." + name;
        if (name == "Window") {
            if (!ReadWindow(value, item.Window, ctx, where)) return false;
            sawWindow = true;
        } else if (name == "MainValue") {
            if (!ReadKey(value, item.MainValue, ctx, where)) return false;
            // A main key that is present but null, empty or 0 leaves this false and is refused
            // below just like a missing one.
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
    j.set(
        "Window",
        Json(EnumText<GameRoot::WindowState>::Name(static_cast<GameRoot::WindowState>(v.Window))));
    j.set("MainValue", Json(Input::KeyName(v.MainValue)));
    j.set("SpareValue", Json(Input::KeyName(v.SpareValue)));
    return j;
}
