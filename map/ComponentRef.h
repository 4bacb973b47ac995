#pragma once
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/NodeRef.h"
#include "engine/core/Reflection.h"
#include "framework/KVP.h"

// A field naming a component by the path of its node inside the same template (as NodeRef does),
// or set from code. Authored as the node path; null or "" is none.
template <class T>
struct ComponentRef {
    engine::NodeRef ref;
    engine::Handle<T> comp;

    ComponentRef() = default;
    ComponentRef(T* c) : comp(c) {}

    T* Get() const {
        if (T* c = comp.Get()) return c;
        engine::Node* n = ref.get();
        return n ? n->template GetComponent<T>() : nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Set(T* c) {
        comp = engine::Handle<T>(c);
        ref = {};
    }
};

namespace engine {
template <class T>
struct FieldCodec<ComponentRef<T>> {
    static bool Read(const Json& j, ComponentRef<T>& v, ReadContext& ctx, const std::string& key) {
        v = {};
        if (j.isNull()) return true;
        if (!j.isString()) return ctx.Fail(key, "expected a node path");
        if (j.asString().empty()) return true;
        return FieldCodec<NodeRef>::Read(j, v.ref, ctx, key);
    }
    static Json Write(const ComponentRef<T>& v) { return Json(v.ref.path); }
};

// Lists of references are read in place: a reference registers its own address for resolving,
// so it must not move after the read.
template <class T>
bool ReadRefListInPlace(const Json& j, std::vector<T>& v, ReadContext& ctx,
                        const std::string& key) {
    v.clear();
    if (j.isNull()) return true;
    if (!j.isArray()) return ctx.Fail(key, std::string("expected a list, found ") + j.typeName());
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i)
        if (!FieldCodec<T>::Read(j[i], v[i], ctx, key + "[" + std::to_string(i) + "]"))
            return false;
    return true;
}

template <class T>
struct FieldCodec<std::vector<ComponentRef<T>>> {
    static bool Read(const Json& j, std::vector<ComponentRef<T>>& v, ReadContext& ctx,
                     const std::string& key) {
        return ReadRefListInPlace(j, v, ctx, key);
    }
    static Json Write(const std::vector<ComponentRef<T>>& v) {
        Json a = Json::Array();
        for (const auto& item : v) a.push_back(FieldCodec<ComponentRef<T>>::Write(item));
        return a;
    }
};

template <class A, class B>
struct FieldCodec<std::vector<KVP<ComponentRef<A>, ComponentRef<B>>>> {
    using Item = KVP<ComponentRef<A>, ComponentRef<B>>;
    static bool Read(const Json& j, std::vector<Item>& v, ReadContext& ctx,
                     const std::string& key) {
        return ReadRefListInPlace(j, v, ctx, key);
    }
    static Json Write(const std::vector<Item>& v) {
        Json a = Json::Array();
        for (const auto& item : v) a.push_back(FieldCodec<Item>::Write(item));
        return a;
    }
};
}  // namespace engine
