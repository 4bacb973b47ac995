#pragma once
#include <memory>
#include <string>

#include "engine/core/Reflection.h"
#include "framework/ResManager.h"

// A field holding a shared, never-changed data asset: the asset's resource path (loaded once
// and shared by every reader), null, or the asset written inline as an object.
template <class T>
struct SharedAssetCodec {
    static bool Read(const engine::Json& j, std::shared_ptr<const T>& v, engine::ReadContext& ctx,
                     const std::string& key) {
        if (j.isNull()) {
            v.reset();
            return true;
        }
        if (j.isString()) {
            static ResManager::Dic<T> loaded;
            v = ResManager::LoadRes<T>(j.asString(), &loaded, true);
            if (!v) return ctx.Fail(key, "asset \"" + j.asString() + "\" could not be loaded");
            return true;
        }
        const engine::TypeInfo* t = engine::TypeRegistry::Of<T>();
        if (!t || !j.isObject()) return ctx.Fail(key, "expected an asset path or object");
        auto data = std::make_shared<T>();
        if (!t->Read(data.get(), j, ctx)) return false;
        v = data;
        return true;
    }
    static engine::Json Write(const std::shared_ptr<const T>& v) {
        const engine::TypeInfo* t = engine::TypeRegistry::Of<T>();
        return v && t ? t->Write(v.get()) : engine::Json();
    }
};
