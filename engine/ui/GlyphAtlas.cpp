#include "engine/ui/GlyphAtlas.h"

#include <algorithm>

namespace engine::ui {

namespace {
constexpr int kPadding = 1;  // keeps bilinear sampling from bleeding into the neighbour
}

GlyphAtlas::GlyphAtlas(const Font& font) : font_(font) { GrowTo(kInitialHeight); }

// Empty texels are white with zero alpha so filtering at glyph edges never darkens the text.
void GlyphAtlas::GrowTo(int height) {
    const std::size_t old = pixels_.size();
    pixels_.resize(std::size_t(kWidth) * height * 4);
    for (std::size_t i = old; i < pixels_.size(); i += 4) {
        pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 255;
        pixels_[i + 3] = 0;
    }
    height_ = height;
    heightChanged_ = true;
}

void GlyphAtlas::ClearDirty() {
    heightChanged_ = false;
    dirtyY0_ = dirtyY1_ = 0;
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (w + kPadding > kWidth) return false;
    if (shelfX_ + w + kPadding > kWidth) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    while (shelfY_ + h + kPadding > height_) {
        if (height_ >= kMaxHeight) return false;
        GrowTo(height_ * 2);
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h + kPadding);
    return true;
}

const AtlasGlyph& GlyphAtlas::Glyph(char32_t cp, int pixelSize) {
    const std::uint64_t key = (std::uint64_t(pixelSize) << 32) | cp;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    const GlyphBitmap bm = font_.Render(cp, pixelSize);
    AtlasGlyph g;
    g.bearingX = bm.bearingX;
    g.bearingY = bm.bearingY;
    g.advance = bm.advance;
    if (bm.width > 0 && bm.height > 0) {
        if (Place(bm.width, bm.height, g.x, g.y)) {
            g.width = bm.width;
            g.height = bm.height;
            for (int row = 0; row < bm.height; ++row) {
                for (int col = 0; col < bm.width; ++col) {
                    std::uint8_t* px = &pixels_[(std::size_t(g.y + row) * kWidth + g.x + col) * 4];
                    px[3] = bm.coverage[std::size_t(row) * bm.width + col];
                }
            }
            if (!Dirty()) {
                dirtyY0_ = g.y;
                dirtyY1_ = g.y + g.height;
            } else {
                dirtyY0_ = std::min(dirtyY0_, g.y);
                dirtyY1_ = std::max(dirtyY1_, g.y + g.height);
            }
        } else {
            full_ = true;
        }
    }
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace engine::ui
