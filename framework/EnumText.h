#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Json.h"

// Member names and display labels of an enumeration, declared next to it with
// template <> const EnumTable EnumText<E>::table = {{value, "Name", "Label"}, ...};
struct EnumEntry {
    int value;
    const char* name;
    const char* label;  // "" when the member has none
};
using EnumTable = std::vector<EnumEntry>;

// The entry an authored value names, by member name or by number; null when none does.
inline const EnumEntry* FindEnumEntry(const EnumTable& table, const engine::Json& j) {
    for (const EnumEntry& e : table)
        if ((j.isString() && j.asString() == e.name) || (j.isNumber() && j.asInt() == e.value))
            return &e;
    return nullptr;
}

template <class E>
struct EnumText {
    static const EnumTable table;
    static std::string Name(E v) {
        for (const auto& e : table)
            if (e.value == static_cast<int>(v)) return e.name;
        return std::to_string(static_cast<int>(v));
    }
    static std::string Label(E v) {
        for (const auto& e : table)
            if (e.value == static_cast<int>(v)) return *e.label ? e.label : e.name;
        return std::to_string(static_cast<int>(v));
    }
};
