#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/NodeRef.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Component;
class Node;

// What a read needs besides the JSON: the file for messages, whether unknown keys are errors
// (authored files) or ignored (the save overlay), and node references to resolve after a build.
struct ReadContext {
    std::string file;
    bool strict = true;
    std::string error;
    std::vector<NodeRef*> nodeRefs;
    std::vector<std::string> templates;  // the templates being included, to catch a loop

    bool Fail(const std::string& key, const std::string& what) {
        if (error.empty()) error = file + ": key \"" + key + "\": " + what;
        return false;
    }
};

class TypeInfo;

// 17 for a whole value, the shortest decimal otherwise: numbers as error messages show them.
std::string NumberText(double d);

namespace detail {
template <class T>
struct TypeSlot {
    static inline const TypeInfo* info = nullptr;
};
}  // namespace detail

// How one field type reads from and writes to JSON. Specialise for new field types; the primary
// form reads any registered struct by value.
template <class T, class Enable = void>
struct FieldCodec;

struct FieldInfo {
    std::string name;
    std::function<bool(void* obj, const Json& j, ReadContext& ctx)> read;
    std::function<Json(const void* obj)> write;
};

class TypeInfo {
public:
    std::string name;
    std::vector<FieldInfo> fields;
    std::function<std::unique_ptr<Component>()> makeComponent;  // component types
    const std::type_info* cppType = nullptr;
    std::function<std::shared_ptr<void>()> makeAsset;  // data-asset types

    const FieldInfo* FindField(const std::string& key) const;
    // Reads every member of j into obj; keys in skip are left to the caller.
    bool Read(void* obj, const Json& j, ReadContext& ctx,
              const std::vector<std::string>& skip = {}) const;
    // Fields in declared order.
    Json Write(const void* obj) const;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}
    template <class M, class C>
    TypeBuilder& Field(const char* key, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        std::string k = key;
        info_.fields.push_back(
            FieldInfo{k,
                      [member, k](void* obj, const Json& j, ReadContext& ctx) {
                          return FieldCodec<M>::Read(j, static_cast<T*>(obj)->*member, ctx, k);
                      },
                      [member](const void* obj) {
                          return FieldCodec<M>::Write(static_cast<const T*>(obj)->*member);
                      }});
        return *this;
    }
    // A number whose authored value must lie in [min, max]; anything else is an error naming the
    // file and the key.
    template <class M, class C>
    TypeBuilder& Field(const char* key, M C::*member, double min, double max) {
        static_assert(std::is_arithmetic_v<M> || std::is_enum_v<M>);
        Field(key, member);
        FieldInfo& f = info_.fields.back();
        std::string k = key;
        f.read = [member, k, min, max](void* obj, const Json& j, ReadContext& ctx) {
            M value{};
            if (!FieldCodec<M>::Read(j, value, ctx, k)) return false;
            const double d = static_cast<double>(value);
            if (d < min || d > max)
                return ctx.Fail(k, "must lie between " + NumberText(min) + " and " +
                                       NumberText(max) + ", found " + NumberText(d));
            static_cast<T*>(obj)->*member = value;
            return true;
        };
        return *this;
    }
    // A field whose authored value `check` vets: a non-empty answer is the error, naming the file
    // and the key.
    template <class M, class C>
    TypeBuilder& Field(const char* key, M C::*member, std::string (*check)(const M&)) {
        Field(key, member);
        FieldInfo& f = info_.fields.back();
        std::string k = key;
        f.read = [member, k, check](void* obj, const Json& j, ReadContext& ctx) {
            M value{};
            if (!FieldCodec<M>::Read(j, value, ctx, k)) return false;
            if (std::string why = check(value); !why.empty()) return ctx.Fail(k, why);
            static_cast<T*>(obj)->*member = value;
            return true;
        };
        return *this;
    }
    // Ends a registration chain used as a static initialiser.
    bool Done() { return true; }

private:
    TypeInfo& info_;
};

// Every reflected type registers once, by name, at static initialisation.
class TypeRegistry {
public:
    static TypeInfo* Find(const std::string& name);
    template <class T>
    static const TypeInfo* Of() {
        return detail::TypeSlot<T>::info;
    }

    template <class T>
    static TypeBuilder<T> Component(const std::string& name) {
        TypeInfo& t = Add(name);
        t.makeComponent = [] { return std::unique_ptr<engine::Component>(new T()); };
        t.cppType = &typeid(T);
        detail::TypeSlot<T>::info = &t;
        return TypeBuilder<T>(t);
    }
    template <class T>
    static TypeBuilder<T> Asset(const std::string& name) {
        TypeInfo& t = Add(name);
        t.makeAsset = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
        detail::TypeSlot<T>::info = &t;
        return TypeBuilder<T>(t);
    }
    template <class T>
    static TypeBuilder<T> Struct(const std::string& name) {
        TypeInfo& t = Add(name);
        detail::TypeSlot<T>::info = &t;
        return TypeBuilder<T>(t);
    }

private:
    static TypeInfo& Add(const std::string& name);
};

// ---- codecs -----------------------------------------------------------------------------------

// Any registered struct, by value.
template <class T, class Enable>
struct FieldCodec {
    static bool Read(const Json& j, T& v, ReadContext& ctx, const std::string& key) {
        const TypeInfo* t = TypeRegistry::Of<T>();
        if (!t) return ctx.Fail(key, "type is not registered for reading");
        if (!j.isObject())
            return ctx.Fail(key, std::string("expected an object, found ") + j.typeName());
        return t->Read(&v, j, ctx);
    }
    static Json Write(const T& v) {
        const TypeInfo* t = TypeRegistry::Of<T>();
        return t ? t->Write(&v) : Json();
    }
};

template <>
struct FieldCodec<bool> {
    static bool Read(const Json& j, bool& v, ReadContext& ctx, const std::string& key) {
        if (!j.isBool())
            return ctx.Fail(key, std::string("expected true or false, found ") + j.typeName());
        v = j.asBool();
        return true;
    }
    static Json Write(bool v) { return Json(v); }
};

// A whole JSON number that fits T: 12.5 or 1e20 for an int are errors, not a silent cast.
bool ReadWhole(const Json& j, std::int64_t min, std::uint64_t max, std::int64_t& out,
               ReadContext& ctx, const std::string& key);

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const Json& j, T& v, ReadContext& ctx, const std::string& key) {
        std::int64_t i = 0;
        if (!ReadWhole(j, static_cast<std::int64_t>(std::numeric_limits<T>::min()),
                       static_cast<std::uint64_t>(std::numeric_limits<T>::max()), i, ctx, key))
            return false;
        v = static_cast<T>(i);
        return true;
    }
    static Json Write(T v) { return Json(static_cast<std::int64_t>(v)); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool Read(const Json& j, T& v, ReadContext& ctx, const std::string& key) {
        if (!j.isNumber())
            return ctx.Fail(key,
                            std::string("expected an enumeration value, found ") + j.typeName());
        using U = std::underlying_type_t<T>;
        std::int64_t i = 0;
        if (!ReadWhole(j, static_cast<std::int64_t>(std::numeric_limits<U>::min()),
                       static_cast<std::uint64_t>(std::numeric_limits<U>::max()), i, ctx, key))
            return false;
        v = static_cast<T>(i);
        return true;
    }
    static Json Write(T v) { return Json(static_cast<std::int64_t>(v)); }
};

template <>
struct FieldCodec<float> {
    static bool Read(const Json& j, float& v, ReadContext& ctx, const std::string& key) {
        if (!j.isNumber())
            return ctx.Fail(key, std::string("expected a number, found ") + j.typeName());
        if (std::abs(j.asDouble()) > std::numeric_limits<float>::max())
            return ctx.Fail(key, "the number " + j.Dump() + " is too large");
        v = j.asFloat();
        return true;
    }
    static Json Write(float v) { return Json(v); }
};

template <>
struct FieldCodec<double> {
    static bool Read(const Json& j, double& v, ReadContext& ctx, const std::string& key) {
        if (!j.isNumber())
            return ctx.Fail(key, std::string("expected a number, found ") + j.typeName());
        v = j.asDouble();
        return true;
    }
    static Json Write(double v) { return Json(v); }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const Json& j, std::string& v, ReadContext& ctx, const std::string& key) {
        if (j.isNull()) {  // an absent string reads as empty
            v.clear();
            return true;
        }
        if (!j.isString())
            return ctx.Fail(key, std::string("expected a text, found ") + j.typeName());
        v = j.asString();
        return true;
    }
    static Json Write(const std::string& v) { return Json(v); }
};

// Fixed-size float tuples: [x, y], [x, y, z], Euler [pitch, yaw, roll], [r, g, b(, a)] or "#RRGGBB".
bool ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, ReadContext& ctx,
                const std::string& key);
Json WriteFloats(const float* v, size_t count);

template <>
struct FieldCodec<Vector2> {
    static bool Read(const Json& j, Vector2& v, ReadContext& ctx, const std::string& key) {
        float f[2];
        if (!ReadFloats(j, f, 2, 2, ctx, key)) return false;
        v = {f[0], f[1]};
        return true;
    }
    static Json Write(Vector2 v) {
        float f[2] = {v.x, v.y};
        return WriteFloats(f, 2);
    }
};

template <>
struct FieldCodec<Vector3> {
    static bool Read(const Json& j, Vector3& v, ReadContext& ctx, const std::string& key) {
        float f[3];
        if (!ReadFloats(j, f, 3, 3, ctx, key)) return false;
        v = {f[0], f[1], f[2]};
        return true;
    }
    static Json Write(Vector3 v) {
        float f[3] = {v.x, v.y, v.z};
        return WriteFloats(f, 3);
    }
};

template <>
struct FieldCodec<Quaternion> {
    static bool Read(const Json& j, Quaternion& v, ReadContext& ctx, const std::string& key) {
        float f[3];
        if (!ReadFloats(j, f, 3, 3, ctx, key)) return false;
        v = Quaternion::Euler(f[0], f[1], f[2]);
        return true;
    }
    static Json Write(Quaternion q) {
        Vector3 e = q.eulerAngles();
        float f[3] = {e.x, e.y, e.z};
        return WriteFloats(f, 3);
    }
};

template <>
struct FieldCodec<Color> {
    static bool Read(const Json& j, Color& v, ReadContext& ctx, const std::string& key) {
        if (j.isString()) {
            if (!Color::FromHtml(j.asString(), v))
                return ctx.Fail(key, "expected a colour like \"#RRGGBB\"");
            return true;
        }
        float f[4] = {0, 0, 0, 1};
        if (!ReadFloats(j, f, 3, 4, ctx, key)) return false;
        v = {f[0], f[1], f[2], f[3]};
        return true;
    }
    static Json Write(Color c) {
        float f[4] = {c.r, c.g, c.b, c.a};
        return WriteFloats(f, 4);
    }
};

template <>
struct FieldCodec<NodeRef> {
    static bool Read(const Json& j, NodeRef& v, ReadContext& ctx, const std::string& key) {
        if (!j.isString()) return ctx.Fail(key, "expected a node path");
        v.path = j.asString();
        ctx.nodeRefs.push_back(&v);
        return true;
    }
    static Json Write(const NodeRef& v) { return Json(v.path); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const Json& j, std::vector<T>& v, ReadContext& ctx, const std::string& key) {
        if (j.isNull()) {  // an absent list reads as empty
            v.clear();
            return true;
        }
        if (!j.isArray())
            return ctx.Fail(key, std::string("expected a list, found ") + j.typeName());
        // Items are read where they will live: a node reference inside keeps its address.
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if constexpr (std::is_same_v<T, bool>) {
                bool item = false;
                if (!FieldCodec<bool>::Read(j[i], item, ctx, key + "[" + std::to_string(i) + "]"))
                    return false;
                out[i] = item;
            } else {
                if (!FieldCodec<T>::Read(j[i], out[i], ctx, key + "[" + std::to_string(i) + "]"))
                    return false;
            }
        }
        // A failed read above leaves v as it was; moving the buffer keeps every item's address.
        v = std::move(out);
        return true;
    }
    static Json Write(const std::vector<T>& v) {
        Json a = Json::Array();
        for (const auto& item : v) a.push_back(FieldCodec<T>::Write(item));
        return a;
    }
};

}  // namespace engine
