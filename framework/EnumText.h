#pragma once
#include <string>
#include <utility>
#include <vector>

// Member names and display labels of an enumeration, declared next to it with
// template <> const EnumTable EnumText<E>::table = {{value, "Name", "Label"}, ...};
struct EnumEntry {
    int value;
    const char* name;
    const char* label;  // "" when the member has none
};
using EnumTable = std::vector<EnumEntry>;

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
