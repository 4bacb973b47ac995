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
};

}  // namespace engine::ui
