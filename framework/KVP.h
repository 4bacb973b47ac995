/*
 * A pair type and its codec, which hands each half to the FieldCodec of that half's own type, so
 * two types that have codecs can be paired without further code. Errors inside a half carry its
 * path, such as the pair's key followed by ".value".
 */
#pragma once
#include <string>

#include "engine/core/Reflection.h"

// A key/value pair: authored pairs, weighted candidate lists and stored dictionaries use it.
template <class keyT, class valueT>
class KVP {
public:
    keyT key{};
    valueT value{};
    KVP() = default;
    KVP(keyT k, valueT v) : key(std::move(k)), value(std::move(v)) {}
};

namespace engine {
template <class K, class V>
struct FieldCodec<KVP<K, V>> {
    // Reads straight into v, and neither half is required: an absent one keeps what v held before
    // the call.
    static bool Read(const Json& j, KVP<K, V>& v, ReadContext& ctx, const std::string& key) {
        if (!j.isObject()) return ctx.Fail(key, "expected {\"key\": ..., \"value\": ...}");
        for (const auto& [k, item] : j.members()) {
            if (k == "key") {
                if (!FieldCodec<K>::Read(item, v.key, ctx, key + ".key")) return false;
            } else if (k == "value") {
                if (!FieldCodec<V>::Read(item, v.value, ctx, key + ".value")) return false;
            } else if (ctx.strict) {
                return ctx.Fail(key + "." + k, "unknown key for a pair");
            }
        }
        return true;
    }
    static Json Write(const KVP<K, V>& v) {
        Json o = Json::Object();
        o.set("key", FieldCodec<K>::Write(v.key));
        o.set("value", FieldCodec<V>::Write(v.value));
        return o;
    }
};
}  // namespace engine
