#pragma once
// Glyphs packed into one RGBA texture (white, coverage in alpha). The page is a fixed width and
// doubles in height when a new character does not fit, so placed glyphs never move; only their
// v coordinates scale with the height.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/ui/Font.h"

namespace engine::ui {

struct AtlasGlyph {
    int x = 0, y = 0, width = 0, height = 0;  // texels in the page
    int bearingX = 0, bearingY = 0;
    float advance = 0;
};

class GlyphAtlas {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kInitialHeight = 256;
    static constexpr int kMaxHeight = 4096;

    explicit GlyphAtlas(const Font& font);

    const Font& GetFont() const { return font_; }
    // Renders and packs the glyph the first time it is asked for. A full page yields an empty
    // glyph that still advances, and `Full()` turns true.
    const AtlasGlyph& Glyph(char32_t cp, int pixelSize);

    int Width() const { return kWidth; }
    int Height() const { return height_; }
    bool Full() const { return full_; }
    std::size_t GlyphCount() const { return glyphs_.size(); }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

    // What changed since the last `ClearDirty`: a new height means the whole page must be re-sent.
    bool HeightChanged() const { return heightChanged_; }
    bool Dirty() const { return dirtyY1_ > dirtyY0_; }
    int DirtyY0() const { return dirtyY0_; }
    int DirtyY1() const { return dirtyY1_; }
    void ClearDirty();

private:
    bool Place(int w, int h, int& x, int& y);
    void GrowTo(int height);

    const Font& font_;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
    std::vector<std::uint8_t> pixels_;
    int height_ = 0;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool full_ = false;
    bool heightChanged_ = true;
    int dirtyY0_ = 0, dirtyY1_ = kInitialHeight;
};

}  // namespace engine::ui
