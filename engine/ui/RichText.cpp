#include "engine/ui/RichText.h"

#include "engine/ui/Utf8.h"

namespace engine::ui {

namespace {
void Emit(std::vector<TextRun>& runs, char32_t cp, const Color& color) {
    if (runs.empty() || runs.back().color != color) {
        runs.push_back({{}, color});
    }
    runs.back().text.push_back(cp);
}
}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, const Color& base) {
    static constexpr std::u32string_view kOpen = U"<color=";
    static constexpr std::u32string_view kClose = U"</color>";
    const std::u32string s = Utf8::Decode(text);
    std::vector<TextRun> runs;
    std::vector<Color> stack{base};
    std::size_t i = 0;
    while (i < s.size()) {
        const std::u32string_view rest = std::u32string_view(s).substr(i);
        if (rest.starts_with(kOpen)) {
            const std::size_t end = rest.find(U'>');
            Color c;
            if (end != std::u32string_view::npos &&
                Color::FromHtml(Utf8::Encode(rest.substr(kOpen.size(), end - kOpen.size())), c)) {
                stack.push_back(c);
                i += end + 1;
                continue;
            }
        } else if (rest.starts_with(kClose) && stack.size() > 1) {
            stack.pop_back();
            i += kClose.size();
            continue;
        }
        Emit(runs, s[i], stack.back());
        ++i;
    }
    return runs;
}

}  // namespace engine::ui
