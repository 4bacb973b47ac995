#include "ui/TipData_SO.h"

#include "engine/core/Reflection.h"

namespace {
// A tip that says nothing is a mistake in its file, not a silent window.
std::string CheckLines(const std::vector<KVP<std::string, std::string>>& lines) {
    if (lines.empty()) return "a tip needs at least one line";
    for (const auto& line : lines)
        if (line.key.empty() || line.value.empty()) return "every line needs its text and its clip";
    return {};
}

const bool kRegistered = engine::TypeRegistry::Asset<TipData_SO>("TipData_SO")
                             .Field("list", &TipData_SO::list, &CheckLines)
                             .Field("image", &TipData_SO::image)
                             .Done();
}  // namespace
