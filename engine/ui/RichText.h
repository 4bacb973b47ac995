#pragma once
// Splits a label's string into runs of one colour. Only <color=#RRGGBB[AA]> … </color> tags are
// understood (they nest); anything else that looks like a tag stays visible, so typos show up.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine::ui {

struct TextRun {
    std::u32string text;
    Color color;
};

class RichText {
public:
    static std::vector<TextRun> Parse(std::string_view text, const Color& base);
    // UTF-16 units of the characters a reader sees, tags left out.
    static std::size_t VisibleLength(std::string_view text);
    // The markup that shows the first `units` visible UTF-16 units, tags kept whole, so a
    // typewriter never flashes half a tag.
    static std::string VisiblePrefix(std::string_view text, std::size_t units);
};

}  // namespace engine::ui
