#include "engine/core/Reflection.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {
std::map<std::string, std::unique_ptr<TypeInfo>>& Types() {
    static std::map<std::string, std::unique_ptr<TypeInfo>> types;
    return types;
}
}  // namespace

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

bool ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, ReadContext& ctx,
                const std::string& key) {
    if (!j.isArray() || j.size() < minCount || j.size() > maxCount)
        return ctx.Fail(key, "expected a list of " + std::to_string(minCount) +
                                 (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) +
                                 " numbers");
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].isNumber()) return ctx.Fail(key, "expected numbers only");
        out[i] = j[i].asFloat();
    }
    return true;
}

Json WriteFloats(const float* v, size_t count) {
    Json a = Json::Array();
    for (size_t i = 0; i < count; ++i) a.push_back(Json(v[i]));
    return a;
}

}  // namespace engine
