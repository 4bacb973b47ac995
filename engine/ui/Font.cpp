#include "engine/ui/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>

namespace engine::ui {

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    mutable int size = 0;
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

Font::~Font() = default;

std::unique_ptr<Font> Font::LoadFamily(const std::string& family, std::string& error) {
    if (!FcInit()) {
        error = "fontconfig could not be initialised";
        return nullptr;
    }
    // Its configuration is released at exit, so a leak checker sees a clean run.
    static const bool finiAtExit = [] { return std::atexit(FcFini) == 0; }();
    (void)finiAtExit;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    // Prefer the face of a collection that covers Chinese.
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcLangSetDestroy(langs);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) {
        error = "no installed font matches \"" + family + "\"";
        return nullptr;
    }
    FcChar8* file = nullptr;
    int index = 0;
    std::string path;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        path = reinterpret_cast<char*>(file);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    // fontconfig always answers with something; only a face that carries the asked name counts.
    bool named = false;
    std::string closest;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        const std::string n = reinterpret_cast<char*>(name);
        if (closest.empty()) closest = n;
        named = named ||
                FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0;
    }
    FcPatternDestroy(match);
    if (path.empty() || !named) {
        error = "font \"" + family + "\" is not installed" +
                (closest.empty() ? "" : " (closest: \"" + closest + "\")");
        return nullptr;
    }
    return LoadFile(path, index, error);
}

std::unique_ptr<Font> Font::LoadFile(const std::string& path, int faceIndex, std::string& error) {
    std::unique_ptr<Font> font(new Font());
    font->impl_ = std::make_unique<Impl>();
    if (FT_Init_FreeType(&font->impl_->library) != 0) {
        error = "FreeType could not be initialised";
        return nullptr;
    }
    if (FT_New_Face(font->impl_->library, path.c_str(), faceIndex, &font->impl_->face) != 0) {
        error = "cannot open font file \"" + path + "\"";
        return nullptr;
    }
    FT_Select_Charmap(font->impl_->face, FT_ENCODING_UNICODE);
    return font;
}

void Font::SetSize(int pixelSize) const {
    if (impl_->size == pixelSize) return;
    FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixelSize));
    impl_->size = pixelSize;
}

GlyphBitmap Font::Render(char32_t cp, int pixelSize) const {
    SetSize(pixelSize);
    GlyphBitmap out;
    FT_Face face = impl_->face;
    if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) return out;
    const FT_Bitmap& bm = face->glyph->bitmap;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.bearingX = face->glyph->bitmap_left;
    out.bearingY = face->glyph->bitmap_top;
    out.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
    out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < out.width; ++x)
            out.coverage[static_cast<std::size_t>(y) * out.width + x] = row[x];
    }
    return out;
}

LineMetrics Font::Metrics(int pixelSize) const {
    SetSize(pixelSize);
    const FT_Size_Metrics& m = impl_->face->size->metrics;
    LineMetrics out;
    out.ascender = static_cast<float>(m.ascender) / 64.0f;
    out.descender = -static_cast<float>(m.descender) / 64.0f;
    out.lineHeight = static_cast<float>(m.height) / 64.0f;
    return out;
}

}  // namespace engine::ui
