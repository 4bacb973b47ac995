#pragma once
// A label: UTF-8 text with optional colour tags, drawn from the shared glyph atlas.
#include <optional>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class Text : public Graphic {
public:
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    bool richText = true;

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    void SetText(int number) { text_ = std::to_string(number); }

    std::vector<TextRun> Runs() const;
    // Laid out in the node's rectangle, in canvas units; recomputed only when the text, its
    // settings or the canvas scale change.
    // Empty when no font is available.
    const TextLayoutResult& Layout();
    // The same for a rectangle the caller already knows.
    const TextLayoutResult& Layout(const Rect& rect);
    // Width unwrapped, and height when wrapped at `width`: what layout groups size labels by.
    Vector2 PreferredSize(float width);

    void Draw(OverlayBuilder& out, const Affine2D& toScreen, const Rect& rect,
              float alpha) override;

private:
    friend class UITypes;
    struct Key {
        std::string text;
        Color color;
        TextSettings settings;
        bool richText = true;
        float scale = 1;
    };
    // Asked every frame: compares against the label as it is, without copying its text.
    bool Matches(const std::optional<Key>& key, const TextSettings& settings, float scale) const;
    Key KeyFor(const TextSettings& settings, float scale) const;
    float CanvasScale() const;
    TextLayoutResult Compute(const TextSettings& settings, float scale) const;

    std::string text_;
    std::optional<Key> cacheKey_;
    TextLayoutResult cache_;
    std::optional<Key> preferredKey_;
    Vector2 preferred_;
};

}  // namespace engine::ui
