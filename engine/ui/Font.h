#pragma once
// One FreeType face. Glyphs are rendered on demand at any pixel size; the atlas keeps them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::ui {

struct GlyphBitmap {
    int width = 0, height = 0;       // coverage bitmap, one byte per pixel
    int bearingX = 0, bearingY = 0;  // from the pen position to the bitmap's top-left, y up
    float advance = 0;               // pixels to the next pen position
    std::vector<std::uint8_t> coverage;
};

struct LineMetrics {
    float ascender = 0;   // above the baseline, positive
    float descender = 0;  // below the baseline, positive
    float lineHeight = 0;
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Finds the best installed match for `family` (CJK-capable) through fontconfig. On failure
    // returns null and sets `error` to a message naming the family.
    static std::unique_ptr<Font> LoadFamily(const std::string& family, std::string& error);
    static std::unique_ptr<Font> LoadFile(const std::string& path, int faceIndex,
                                          std::string& error);

    // A missing code point renders the face's notdef box rather than nothing.
    GlyphBitmap Render(char32_t cp, int pixelSize) const;
    LineMetrics Metrics(int pixelSize) const;

private:
    Font() = default;
    void SetSize(int pixelSize) const;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::ui
