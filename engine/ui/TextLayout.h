#pragma once
// Places the glyphs of coloured runs in a box: line breaks, wrapping (between words for Latin
// text, between characters for Chinese, never before closing punctuation) and alignment.
#include <vector>

#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RichText.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
// 0, 1, 2: left/centre/right and upper/middle/lower, i.e. halves of the spare room to skip.
inline int AnchorColumn(TextAnchor a) { return static_cast<int>(a) % 3; }
inline int AnchorRow(TextAnchor a) { return static_cast<int>(a) / 3; }

struct TextSettings {
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
    float boxWidth = 0, boxHeight = 0;
};

struct PlacedGlyph {
    float x = 0, y = 0;  // quad top-left in the box, y down from the box's top edge
    float width = 0, height = 0;
    int atlasX = 0, atlasY = 0;  // texels
    int atlasWidth = 0, atlasHeight = 0;
    Color color;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    int lineCount = 0;
    float width = 0;   // widest line
    float height = 0;  // all lines
};

class TextLayout {
public:
    static TextLayoutResult Layout(const std::vector<TextRun>& runs, GlyphAtlas& atlas,
                                   const TextSettings& settings);
};

}  // namespace engine::ui
