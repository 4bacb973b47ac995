/*
 * Flattens the runs into one list of characters with advances, splits that list into lines, then
 * places glyphs line by line. Lines are index ranges into the list, so colour runs have no effect
 * on wrapping. The line count must be known before placing starts, since vertical alignment
 * depends on the total height. Spaces take up room but produce no glyph.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <string_view>

namespace engine::ui {

namespace {
struct Item {
    char32_t cp;
    Color color;
    float advance;
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Ranges of East Asian characters, which are written without spaces between words, so a line may
// break on either side of them.
bool IsWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

// Punctuation that must not start a line.
bool IsClosing(char32_t c) {
    static constexpr std::u32string_view kClosing = U"，。、；：！？）」』】》〉”’…—·,.;:!?)]}%";
    return kClosing.find(c) != std::u32string_view::npos;
}

// True when a line may end between a and b.
bool CanBreakBetween(char32_t a, char32_t b) {
    // Tested first, so closing punctuation stays with the text before it even where a space or a
    // wide character would allow a break.
    if (IsClosing(b)) return false;
    if (IsSpace(a)) return true;
    return IsWide(a) || IsWide(b);
}

struct Line {
    std::size_t begin, end;  // items; trailing spaces excluded from `end`
    float width;
};
}  // namespace

TextLayoutResult TextLayout::Layout(const std::vector<TextRun>& runs, GlyphAtlas& atlas,
                                    const TextSettings& settings) {
    const int size = std::max(1, settings.fontSize);
    std::vector<Item> items;
    for (const TextRun& run : runs) {
        for (char32_t cp : run.text) {
            if (cp == U'\r') continue;
            // A newline stays in the list as a line marker without width; a tab advances by four
            // spaces.
            const float advance = cp == U'\n'   ? 0.0f
                                  : cp == U'\t' ? atlas.Glyph(U' ', size).advance * 4
                                                : atlas.Glyph(cp, size).advance;
            items.push_back({cp, run.color, advance});
        }
    }

    std::vector<Line> lines;
    const bool wrap = settings.wrap && settings.boxWidth > 0;
    std::size_t begin = 0;
    float width = 0;
    std::size_t lastBreak = 0;  // item index a wrap may move to the next line; 0 = none yet
    auto closeLine = [&](std::size_t end) {
        while (end > begin && IsSpace(items[end - 1].cp)) --end;
        // Summed afresh because the running width may include trimmed trailing spaces or
        // characters moving to the next line. Centred and right-aligned text thus lines up by its
        // visible end.
        float w = 0;
        for (std::size_t k = begin; k < end; ++k) w += items[k].advance;
        lines.push_back({begin, end, w});
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const char32_t cp = items[i].cp;
        if (cp == U'\n') {
            closeLine(i);
            begin = i + 1;
            width = 0;
            lastBreak = 0;
            continue;
        }
        if (i > begin && CanBreakBetween(items[i - 1].cp, cp)) lastBreak = i;
        // Spaces never trigger a wrap; they may hang past the edge and are trimmed. The i > begin
        // test leaves at least one character on a line, so a box narrower than a glyph still makes
        // progress.
        if (wrap && i > begin && !IsSpace(cp) && width + items[i].advance > settings.boxWidth) {
            // With advances of 10 and a box of 50, "aaa bbb" overflows at the second b. The break
            // before the first b is used, leaving "aaa" at width 30 and restarting at 10. A word
            // with no break is cut at the current character.
            const std::size_t at = lastBreak > begin ? lastBreak : i;
            closeLine(at);
            begin = at;
            while (begin < i && IsSpace(items[begin].cp)) ++begin;
            width = 0;
            for (std::size_t k = begin; k < i; ++k) width += items[k].advance;
            lastBreak = 0;
        }
        width += items[i].advance;
    }
    // Closes the last line even when it is empty, so empty text measures one line high and a
    // trailing newline adds a line.
    closeLine(items.size());

    const LineMetrics metrics = atlas.GetFont().Metrics(size);
    const float lineHeight = metrics.lineHeight * settings.lineSpacing;
    TextLayoutResult result;
    result.lineCount = static_cast<int>(lines.size());
    result.height = lineHeight * static_cast<float>(lines.size());
    for (const Line& line : lines) result.width = std::max(result.width, line.width);

    const int column = AnchorColumn(settings.alignment);
    const int row = AnchorRow(settings.alignment);
    // In a box 100 high, text 40 high starts at 0, 30 or 60. Text taller than the box gives a
    // negative start, so it spills evenly when centred and upwards when anchored low.
    const float top = row == 0   ? 0.0f
                      : row == 1 ? (settings.boxHeight - result.height) * 0.5f
                                 : settings.boxHeight - result.height;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float x = column == 0   ? 0.0f
                  : column == 1 ? (settings.boxWidth - line.width) * 0.5f
                                : settings.boxWidth - line.width;
        // Extra line spacing is split above and below the text: a font line of 20 at spacing 1.5
        // makes 30, moving the baseline down by 5.
        const float baseline = top + lineHeight * static_cast<float>(l) + metrics.ascender +
                               (lineHeight - metrics.lineHeight) * 0.5f;
        for (std::size_t k = line.begin; k < line.end; ++k) {
            const Item& item = items[k];
            if (!IsSpace(item.cp)) {
                const AtlasGlyph& g = atlas.Glyph(item.cp, size);
                if (g.width > 0) {
                    result.glyphs.push_back(
                        {x + static_cast<float>(g.bearingX),
                         baseline - static_cast<float>(g.bearingY), static_cast<float>(g.width),
                         static_cast<float>(g.height), g.x, g.y, g.width, g.height, item.color});
                }
            }
            x += item.advance;
        }
    }
    return result;
}

}  // namespace engine::ui
