/*
 * Holds key/value pairs in a vector, with a JSON codec beside it. Reads and writes both go through
 * the linear Find, and a key it misses is added at the end by Append. TryGet and operator[]
 * therefore change the container when the key is absent, while ContainsKey leaves it alone. The
 * codec fills the same fields and rebuilds the pairs through TrySet, so loaded data keeps the
 * one-entry-per-key rule too.
 */
#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "framework/KVP.h"

// A dictionary that stores itself as a list of pairs, so it can be written to JSON and read back.
// arr keeps insertion order. The lists are short, so lookups scan it.
template <class Key, class Value>
class DisplayDic {
public:
    bool NoLog = false;
    Value DefaultValue{};
    std::vector<KVP<Key, Value>> arr;
    // Takes precedence over DefaultValue for a missing key. The codec doesn't store it, so a
    // dictionary read from JSON keeps whatever factory it was constructed with.
    std::function<Value(const Key&)> DefaultSet;

    DisplayDic() = default;
    explicit DisplayDic(bool noLog) : NoLog(noLog) {}
    DisplayDic(bool noLog, std::function<Value(const Key&)> defaultSet)
        : NoLog(noLog), DefaultSet(std::move(defaultSet)) {}

    bool ContainsKey(const Key& k) const { return Find(k) != nullptr; }
    // A missing key logs (unless NoLog) and is stored with the factory's value or the default.
    Value& TryGet(const Key& k) {
        // The returned reference points into arr, so adding another key may reallocate the vector
        // and leave it dangling. Use it before the next insertion.
        if (Value* v = Find(k)) return *v;
        if (!NoLog) engine::Log::Error("错误：没找到Key" + KeyText(k));
        return Append(k, DefaultSet ? DefaultSet(k) : DefaultValue);
    }
    Value& TryGet(const Key& k, const Value& defaultValue) {
        if (Value* v = Find(k)) return *v;
        return Append(k, defaultValue);
    }
    // Since this is TryGet, assigning to a new key first logs the miss and stores the default.
    // TrySet adds a key without logging.
    Value& operator[](const Key& k) { return TryGet(k); }
    void TrySet(const Key& k, Value v) {
        if (Value* cur = Find(k))
            *cur = std::move(v);
        else
            Append(k, std::move(v));
    }
    bool TryAdd(const Key& k, Value v) {
        if (Find(k)) return false;
        Append(k, std::move(v));
        return true;
    }
    // The action may change values but must not add keys or clear the dictionary, because the loop
    // holds iterators into arr.
    void ForEach(const std::function<void(const Key&, Value&)>& action) {
        for (auto& p : arr) action(p.key, p.value);
    }
    void Clear() { arr.clear(); }
    size_t Count() const { return arr.size(); }

private:
    // Does not look for duplicates; callers run Find first.
    Value& Append(const Key& k, Value v) {
        arr.emplace_back(k, std::move(v));
        return arr.back().value;
    }
    static std::string KeyText(const Key& k) {
        if constexpr (std::is_arithmetic_v<Key>)
            return std::to_string(k);
        else
            return std::string(k);
    }
    Value* Find(const Key& k) {
        for (auto& p : arr)
            if (p.key == k) return &p.value;
        return nullptr;
    }
    const Value* Find(const Key& k) const {
        for (const auto& p : arr)
            if (p.key == k) return &p.value;
        return nullptr;
    }
};

namespace engine {
template <class K, class V>
struct FieldCodec<DisplayDic<K, V>> {
    // Members absent from the JSON leave the matching fields of v as they were. Unknown members
    // fail only in strict mode.
    static bool Read(const Json& j, DisplayDic<K, V>& v, ReadContext& ctx, const std::string& key) {
        if (!j.isObject()) return ctx.Fail(key, "expected {\"NoLog\", \"DefaultValue\", \"arr\"}");
        for (const auto& [k, item] : j.members()) {
            if (k == "NoLog") {
                if (!FieldCodec<bool>::Read(item, v.NoLog, ctx, key + ".NoLog")) return false;
            } else if (k == "DefaultValue") {
                if (!FieldCodec<V>::Read(item, v.DefaultValue, ctx, key + ".DefaultValue"))
                    return false;
            } else if (k == "arr") {
                // Read into a temporary first, so a bad list returns false with the old arr still
                // in place.
                std::vector<KVP<K, V>> pairs;
                if (!FieldCodec<std::vector<KVP<K, V>>>::Read(item, pairs, ctx, key + ".arr"))
                    return false;
                // Keys stay unique: a repeated key keeps its last value.
                v.arr.clear();
                // For example, (a,1), (b,2), (a,3) becomes (a,3), (b,2): the repeat overwrites the
                // value but keeps the first position.
                for (auto& p : pairs) v.TrySet(p.key, std::move(p.value));
            } else if (ctx.strict) {
                return ctx.Fail(key + "." + k, "unknown key for a dictionary");
            }
        }
        return true;
    }
    static Json Write(const DisplayDic<K, V>& v) {
        Json o = Json::Object();
        o.set("NoLog", Json(v.NoLog));
        o.set("DefaultValue", FieldCodec<V>::Write(v.DefaultValue));
        o.set("arr", FieldCodec<std::vector<KVP<K, V>>>::Write(v.arr));
        return o;
    }
};
}  // namespace engine
