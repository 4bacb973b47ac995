/*
 * Keeps the registry of reflected types by name and converts between JSON and objects through each
 * type's field list. TypeInfo::Read dispatches every member to its field's reader, and a failure
 * records its message in the ReadContext and returns false up the call chain. The number helpers
 * check ranges before narrowing.
 */
#include "engine/core/Reflection.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

namespace {
// A function-local static is built on first call, so types can register during static
// initialisation in whatever order their files run.
std::map<std::string, std::unique_ptr<TypeInfo>>& Types() {
    static std::map<std::string, std::unique_ptr<TypeInfo>> types;
    return types;
}
}  // namespace

// A repeated name returns the existing entry, to which further fields are appended. TypeSlot keeps
// the entry's address, so entries must stay in place.
TypeInfo& TypeRegistry::Add(const std::string& name) {
    auto& slot = Types()[name];
    if (!slot) {
        slot = std::make_unique<TypeInfo>();
        slot->name = name;
    }
    return *slot;
}

TypeInfo* TypeRegistry::Find(const std::string& name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second.get();
}

const FieldInfo* TypeInfo::FindField(const std::string& key) const {
    for (const auto& f : fields)
        if (f.name == key) return &f;
    return nullptr;
}

// Fields absent from the JSON keep their current values. Skipped keys are passed over before the
// strict check, and members read before a failure remain written.
bool TypeInfo::Read(void* obj, const Json& j, ReadContext& ctx,
                    const std::vector<std::string>& skip) const {
    if (!j.isObject())
        return ctx.Fail(name, std::string("expected an object, found ") + j.typeName());
    for (const auto& [key, value] : j.members()) {
        if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
        const FieldInfo* f = FindField(key);
        if (!f) {
            if (ctx.strict) return ctx.Fail(key, "unknown key for " + name);
            continue;
        }
        if (!f->read(obj, value, ctx)) return false;
    }
    return true;
}

Json TypeInfo::Write(const void* obj) const {
    Json o = Json::Object();
    for (const auto& f : fields) o.set(f.name, f.write(obj));
    return o;
}

bool ReadWhole(const Json& j, std::int64_t min, std::uint64_t max, std::int64_t& out,
               ReadContext& ctx, const std::string& key) {
    if (!j.isNumber())
        return ctx.Fail(key, std::string("expected a whole number, found ") + j.typeName());
    const double d = j.asDouble();
    if (!j.isInt() && d != std::trunc(d))
        return ctx.Fail(key, "expected a whole number, found " + j.Dump());
    // Values stored as integers are compared as integers, because a double cannot hold every whole
    // number above 2^53. For doubles, the 2^64 test comes before the cast, so 1e20 is rejected
    // without an undefined conversion.
    const bool below = j.isInt() ? j.asInt() < min : d < static_cast<double>(min);
    const bool above = j.isInt()
                           ? j.asInt() >= 0 && static_cast<std::uint64_t>(j.asInt()) > max
                           : d >= std::ldexp(1.0, std::numeric_limits<std::uint64_t>::digits) ||
                                 static_cast<std::uint64_t>(std::max(d, 0.0)) > max;
    if (below || above)
        return ctx.Fail(key, "the whole number " + j.Dump() + " is out of range (" +
                                 std::to_string(min) + " to " + std::to_string(max) + ")");
    out = j.asInt();
    return true;
}

// Slots beyond the list's length are untouched, which is how a three-number colour keeps its
// default alpha of 1. A failure may leave earlier slots overwritten.
bool ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, ReadContext& ctx,
                const std::string& key) {
    if (!j.isArray() || j.size() < minCount || j.size() > maxCount)
        return ctx.Fail(key, "expected a list of " + std::to_string(minCount) +
                                 (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) +
                                 " numbers");
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].isNumber()) return ctx.Fail(key, "expected numbers only");
        if (std::abs(j[i].asDouble()) > std::numeric_limits<float>::max())
            return ctx.Fail(key, "the number " + j[i].Dump() + " is too large");
        out[i] = j[i].asFloat();
    }
    return true;
}

std::string NumberText(double d) {
    // The 1e15 limit keeps the cast well within long long.
    if (d == std::trunc(d) && std::abs(d) < 1e15) return std::to_string(static_cast<long long>(d));
    return Json(d).Dump();
}

Json WriteFloats(const float* v, size_t count) {
    Json a = Json::Array();
    for (size_t i = 0; i < count; ++i) a.push_back(Json(v[i]));
    return a;
}

}  // namespace engine
