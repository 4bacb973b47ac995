/*
 * Decodes the markup to code points and scans it once per call, with the three public functions
 * differing only in what they do at tags and visible characters. Sharing one scanner keeps
 * parsing, counting and cutting in agreement about what is a tag.
 */
#include "engine/ui/RichText.h"

#include "engine/ui/Utf8.h"

namespace engine::ui {

namespace {
// Walks the markup once: `open(colour)` and `close()` for tags that count, `glyph(index)` for
// every visible character. `glyph` returns false to stop.
template <class Open, class Close, class Glyph>
void Scan(const std::u32string& s, Open&& open, Close&& close, Glyph&& glyph) {
    static constexpr std::u32string_view kOpen = U"<color=";
    static constexpr std::u32string_view kClose = U"</color>";
    // Counts open colour tags. A closing tag at depth 0 is shown as text, which also keeps Parse
    // from popping the base colour off its stack.
    std::size_t depth = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        const std::u32string_view rest = std::u32string_view(s).substr(i);
        if (rest.starts_with(kOpen)) {
            const std::size_t end = rest.find(U'>');
            Color c;
            // A tag without an end or with an unreadable colour falls through, so its characters
            // are shown one at a time.
            if (end != std::u32string_view::npos &&
                Color::FromHtml(Utf8::Encode(rest.substr(kOpen.size(), end - kOpen.size())), c)) {
                ++depth;
                open(c);
                i += end + 1;
                continue;
            }
        } else if (rest.starts_with(kClose) && depth > 0) {
            --depth;
            close();
            i += kClose.size();
            continue;
        }
        if (!glyph(i)) return;
        ++i;
    }
}
}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, const Color& base) {
    const std::u32string s = Utf8::Decode(text);
    std::vector<TextRun> runs;
    std::vector<Color> stack{base};
    Scan(
        s, [&](Color c) { stack.push_back(c); }, [&] { stack.pop_back(); },
        [&](std::size_t i) {
            // Compares colours, not tags, so a nested tag that repeats the current colour does not
            // split the run.
            if (runs.empty() || runs.back().color != stack.back())
                runs.push_back({{}, stack.back()});
            runs.back().text.push_back(s[i]);
            return true;
        });
    return runs;
}

std::size_t RichText::VisibleLength(std::string_view text) {
    const std::u32string s = Utf8::Decode(text);
    std::size_t units = 0;
    Scan(
        s, [](Color) {}, [] {},
        [&](std::size_t i) {
            // Characters from 0x10000 up need a surrogate pair in UTF-16, hence two units.
            units += s[i] >= 0x10000 ? 2 : 1;
            return true;
        });
    return units;
}

std::string RichText::VisiblePrefix(std::string_view text, std::size_t units) {
    const std::u32string s = Utf8::Decode(text);
    std::size_t used = 0, end = 0;
    bool cut = false;
    Scan(
        s, [](Color) {}, [] {},
        [&](std::size_t i) {
            const std::size_t cost = s[i] >= 0x10000 ? 2 : 1;
            // A character is never split: one unit left before a two-unit character ends the
            // prefix in front of it. The cut flag is set only when a character is refused, so a
            // limit equal to the visible length returns the whole string.
            if (used + cost > units) {
                cut = true;
                return false;
            }
            used += cost;
            end = i + 1;
            return true;
        });
    // Cut right after the last character shown; a whole line keeps its closing tags.
    return Utf8::Encode(std::u32string_view(s).substr(0, cut ? end : s.size()));
}

}  // namespace engine::ui
