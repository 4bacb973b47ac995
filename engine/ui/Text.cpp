/*
 * Lays out a label's runs and emits one textured quad per glyph. Draw and the Layout overloads
 * share one cached result, while PreferredSize keeps its own, since it measures against a
 * different box. Both caches work by key: Matches compares the current fields with those of the
 * last computation, and a mismatch leads to Compute, so setters and public fields need no dirty
 * flag.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OverlayBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIServer.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

bool Text::Matches(const std::optional<Key>& key, const TextSettings& s, float scale) const {
    if (!key) return false;
    const TextSettings& k = key->settings;
    // Every input that Compute depends on must be compared here and stored by KeyFor; a new
    // setting missing from either would leave stale layouts on screen.
    return key->text == text_ && key->color == color && key->richText == richText &&
           key->scale == scale && k.fontSize == s.fontSize && k.alignment == s.alignment &&
           k.wrap == s.wrap && k.lineSpacing == s.lineSpacing && k.boxWidth == s.boxWidth &&
           k.boxHeight == s.boxHeight;
}

Text::Key Text::KeyFor(const TextSettings& settings, float scale) const {
    return Key{text_, color, settings, richText, scale};
}

std::vector<TextRun> Text::Runs() const {
    if (richText) return RichText::Parse(text_, color);
    // Without rich text the whole string is one run in the label's colour, so tags show as typed.
    return {TextRun{Utf8::Decode(text_), color}};
}

float Text::CanvasScale() const {
    const Canvas* canvas = node() ? node()->GetComponentInParent<Canvas>() : nullptr;
    return canvas ? canvas->scaleFactor() : 1.0f;
}

// Glyphs are rasterised at the size they cover on screen, so labels stay sharp at any window
// size; the result comes back in canvas units.
TextLayoutResult Text::Compute(const TextSettings& settings, float scale) const {
    GlyphAtlas* atlas = UIServer::Get().Atlas();
    if (!atlas) return {};
    TextSettings pixels = settings;
    // The font size is a whole number of pixels, at least 1: size 32 at scale 0.75 becomes 24. The
    // box is scaled too, so wrapping compares pixels with pixels.
    pixels.fontSize = std::max(1, Mathf::RoundToInt(static_cast<float>(settings.fontSize) * scale));
    pixels.boxWidth *= scale;
    pixels.boxHeight *= scale;
    TextLayoutResult out = TextLayout::Layout(Runs(), *atlas, pixels);
    const float inv = 1.0f / scale;
    for (PlacedGlyph& g : out.glyphs) {
        g.x *= inv;
        g.y *= inv;
        g.width *= inv;
        g.height *= inv;
    }
    out.width *= inv;
    out.height *= inv;
    return out;
}

const TextLayoutResult& Text::Layout() {
    const RectTransform* rt = rectTransform();
    return Layout(rt ? rt->rect() : Rect());
}

const TextLayoutResult& Text::Layout(const Rect& r) {
    const TextSettings settings{fontSize, alignment, wrap, lineSpacing, r.width, r.height};
    const float scale = CanvasScale();
    if (!Matches(cacheKey_, settings, scale)) {
        cache_ = Compute(settings, scale);
        cacheKey_ = KeyFor(settings, scale);
    }
    return cache_;
}

Vector2 Text::PreferredSize(float width) {
    // Layout groups ask every frame; only a change of text, settings or width costs a layout.
    const TextSettings settings{fontSize, alignment, wrap, lineSpacing, width, 0};
    const float scale = CanvasScale();
    if (!Matches(preferredKey_, settings, scale)) {
        // A box width of 0 with wrapping off gives the natural width of the longest line. The
        // second pass supplies only the height.
        const TextLayoutResult unwrapped =
            Compute({fontSize, alignment, false, lineSpacing, 0, 0}, scale);
        const TextLayoutResult wrapped = Compute(settings, scale);
        preferred_ = {unwrapped.width, wrapped.height};
        preferredKey_ = KeyFor(settings, scale);
    }
    return preferred_;
}

void Text::Draw(OverlayBuilder& out, const Affine2D& toScreen, const Rect& r, float alpha) {
    GlyphAtlas* atlas = UIServer::Get().Atlas();
    if (!atlas) return;
    // Layout comes before the texture and atlas size are read, because recomputing it may ask the
    // atlas for glyphs.
    const TextLayoutResult& layout = Layout(r);
    const RenderId texture = UIServer::Get().AtlasTexture();
    const float iw = 1.0f / static_cast<float>(atlas->Width()),
                ih = 1.0f / static_cast<float>(atlas->Height());
    for (const PlacedGlyph& g : layout.glyphs) {
        const float x0 = r.x + g.x, x1 = x0 + g.width;
        // Layout y runs down from the top edge while the rectangle's y runs up, so it is flipped:
        // with yMax 50, a glyph at y 10 of height 20 spans 20 to 40.
        const float y1 = r.yMax() - g.y, y0 = y1 - g.height;
        const float u0 = g.atlasX * iw, u1 = (g.atlasX + g.atlasWidth) * iw;
        const float v0 = g.atlasY * ih, v1 = (g.atlasY + g.atlasHeight) * ih;
        // Two triangles sharing a diagonal. The lower edge y0 pairs with v1, because atlas rows
        // run downwards as the layout does.
        const ImageVertex quad[6] = {{{x0, y0}, {u0, v1}}, {{x1, y0}, {u1, v1}},
                                     {{x1, y1}, {u1, v0}}, {{x0, y0}, {u0, v1}},
                                     {{x1, y1}, {u1, v0}}, {{x0, y1}, {u0, v0}}};
        out.Triangles(texture, toScreen, quad, 6, DrawColor(g.color, alpha));
    }
}

}  // namespace engine::ui
