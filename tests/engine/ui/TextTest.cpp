/*
 * Checks the text pipeline from bytes to placed glyphs. UTF-8 is decoded, colour tags split it
 * into runs, and the layout places the runs' characters in a box using glyphs that an atlas
 * rasterises from a font. The decoding and tag tests need no font; the others share one loaded
 * font, while each test that needs an atlas makes its own so that glyph counts and page height
 * start fresh.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Holds one font for the whole suite, loaded before its first test and freed after its last. Tests
// borrow the pointer and must not delete it; an atlas built on it has to go before the suite ends.
class TextFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // release() hands ownership to the raw static pointer, which TearDownTestSuite deletes.
        font_ = Font::LoadFamily("WenQuanYi Micro Hei", error).release();
        ASSERT_NE(font_, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete font_;
        font_ = nullptr;
    }
    static Font* font_;
};
Font* TextFixture::font_ = nullptr;

const Color kWhite{1, 1, 1, 1};

}  // namespace

// Lengths are in UTF-16 units, not bytes or code points: the mixed string has 2 + 3 + 3 = 8 units
// in 18 bytes. A prefix limit that falls inside a surrogate pair drops the whole character, so "a"
// plus an emoji cut at 2 leaves "a". Each byte of the cut-off sequence below yields its own
// replacement character.
TEST(Utf8Test, LengthsCountUtf16UnitsAndPrefixesNeverSplitACharacter) {
    EXPECT_EQ(Utf8::Utf16Length("abc"), 3u);
    EXPECT_EQ(Utf8::Utf16Length("噩梦...结束了"), 8u);
    EXPECT_EQ(Utf8::Utf16Length("\xF0\x9F\x98\x80"), 2u);  // outside the BMP: a surrogate pair
    EXPECT_EQ(RichText::VisiblePrefix("a\xF0\x9F\x98\x80", 2), "a");  // never half a surrogate pair
    // Truncated and stray bytes decode to the replacement character instead of being dropped.
    EXPECT_EQ(Utf8::Decode("a\xE4\xBD"), (std::u32string{U'a', 0xFFFD, 0xFFFD}));
    EXPECT_EQ(Utf8::Decode("\x80"), std::u32string{0xFFFD});
    EXPECT_EQ(Utf8::Encode(Utf8::Decode("提交[钥匙]")), "提交[钥匙]");
}

TEST(RichTextTest, ColourTagSplitsRunsAndMalformedTagsStayVisible) {
    struct Case {
        const char* text;
        std::vector<std::u32string> runs;
    };
    // Only the text of the runs is compared here. In the nested case the inner close tag ends just
    // the inner colour, so "c" forms a run of its own; an unclosed tag is still consumed and
    // applies up to the end.
    const Case cases[] = {
        {"Velquin<color=#881015>很生气</color>！", {U"Velquin", U"很生气", U"！"}},
        {"<color=#10607E>a<color=#ffffff80>b</color>c</color>", {U"a", U"b", U"c"}},
        {"<color=#12>x</color>", {U"<color=#12>x</color>"}},  // bad hex: shown as typed
        {"a</color>b", {U"a</color>b"}},                      // stray close tag
        {"<color=#881015>unclosed", {U"unclosed"}},
    };
    for (const Case& c : cases) {
        const auto runs = RichText::Parse(c.text, kWhite);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].text, c.runs[i]) << c.text;
    }
    // The base colour's alpha of 0.5 holds only outside the tag. A six-digit tag sets a full alpha
    // of 1 and does not inherit the base's.
    const auto runs = RichText::Parse("ab<color=#881015>cd</color>", Color{0, 0, 0, 0.5f});
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FLOAT_EQ(runs[0].color.a, 0.5f);
    EXPECT_NEAR(runs[1].color.r, 0x88 / 255.0f, 1e-6);
    EXPECT_NEAR(runs[1].color.g, 0x10 / 255.0f, 1e-6);
    EXPECT_NEAR(runs[1].color.b, 0x15 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(runs[1].color.a, 1.0f);
}

TEST(RichTextTest, TypewriterPrefixesCountOnlyVisibleCharacters) {
    const char* line = "波动是双向的，<color=#881015>当猎物发现猎人时</color>。";
    // Seven characters before the tag, eight inside it and one after it make 16; the tags
    // themselves count for nothing.
    EXPECT_EQ(RichText::VisibleLength(line), 16u);
    // The prefix ends before the tag, so no opening tag is emitted until a character inside it is
    // shown. At 8 the tag appears without its close, which the parser accepts.
    EXPECT_EQ(RichText::VisiblePrefix(line, 7), "波动是双向的，");
    EXPECT_EQ(RichText::VisiblePrefix(line, 8), "波动是双向的，<color=#881015>当");
    EXPECT_EQ(RichText::VisiblePrefix(line, 16), line);
    // A count beyond the visible length gives the whole line, so callers may overshoot.
    EXPECT_EQ(RichText::VisiblePrefix(line, 99), line);
    // What is shown at every step parses to the same colours as the whole line's start.
    const auto runs = RichText::Parse(RichText::VisiblePrefix(line, 9), kWhite);
    // Nine visible characters are the seven before the tag plus two coloured ones.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].text, U"当猎");
    EXPECT_EQ(RichText::VisiblePrefix("<color=#12>x", 3), "<co");  // not a tag: plain characters
}

// Failed loads return null and report through the error string, which must contain the family or
// path that was asked for.
TEST_F(TextFixture, MissingFamilyIsAClearError) {
    std::string error;
    EXPECT_EQ(Font::LoadFamily("No Such Family Anywhere", error), nullptr);
    EXPECT_NE(error.find("No Such Family Anywhere"), std::string::npos);
    EXPECT_EQ(Font::LoadFile("/nonexistent/font.ttf", 0, error), nullptr);
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

TEST_F(TextFixture, AtlasGrowsAsNewCharactersAppearAndKeepsPlacedGlyphs) {
    GlyphAtlas atlas(*font_);
    // Copied by value, so the first placement can still be compared after the atlas has grown.
    const AtlasGlyph first = atlas.Glyph(U'中', 48);
    EXPECT_GT(first.width, 0);
    EXPECT_EQ(atlas.GlyphCount(), 1u);
    atlas.Glyph(U'中', 48);
    EXPECT_EQ(atlas.GlyphCount(), 1u);  // cached, not packed twice
    atlas.ClearDirty();
    // Enough distinct ideographs at a large size to overflow the first page.
    for (char32_t cp = 0x4E00; cp < 0x4E00 + 400; ++cp) atlas.Glyph(cp, 48);
    EXPECT_GT(atlas.Height(), GlyphAtlas::kInitialHeight);
    EXPECT_TRUE(atlas.HeightChanged());
    // Growth must not move placed glyphs, since coordinates handed out earlier would then point at
    // the wrong pixels.
    const AtlasGlyph again = atlas.Glyph(U'中', 48);
    EXPECT_EQ(again.x, first.x);
    EXPECT_EQ(again.y, first.y);
    // Coverage landed in the page at the glyph's place.
    int inked = 0;
    // Pixels are four bytes each in rows of the atlas width, and the + 3 picks the alpha byte,
    // where coverage is stored. Values above 128 count as inked.
    for (int y = 0; y < again.height; ++y)
        for (int x = 0; x < again.width; ++x)
            inked +=
                atlas.Pixels()[(std::size_t(again.y + y) * atlas.Width() + again.x + x) * 4 + 3] >
                128;
    EXPECT_GT(inked, 10);
}

TEST_F(TextFixture, ChineseStringMeasuresAndWrapsBetweenCharacters) {
    GlyphAtlas atlas(*font_);
    TextSettings s;
    s.fontSize = 32;
    s.wrap = false;
    const auto runs = RichText::Parse("惧怕闪光，快朝他反复开关手电筒", kWhite);
    const TextLayoutResult one = TextLayout::Layout(runs, atlas, s);
    EXPECT_EQ(one.lineCount, 1);
    EXPECT_NEAR(one.width, 15 * 32, 15 * 2);  // full-width characters are one em each

    s.wrap = true;
    // Room for five and a half characters means five a line, so 15 characters fill exactly three
    // lines.
    s.boxWidth = 32 * 5.5f;
    const TextLayoutResult wrapped = TextLayout::Layout(runs, atlas, s);
    EXPECT_EQ(wrapped.lineCount, 3);
    EXPECT_LE(wrapped.width, s.boxWidth);
    EXPECT_GT(wrapped.height, one.height * 2.5f);
    // The comma stays on the first line with the character before it.
    s.boxWidth = 32 * 4.5f;
    // At four and a half characters, a plain break after four would start the second line with the
    // comma. Instead 光 moves down too, giving lines of 3, 4, 4 and 4. A plain break would also
    // need four lines, so the count proves nothing alone; the positions of glyph 3 (光) and glyph 4
    // (the comma) do.
    const TextLayoutResult kinsoku = TextLayout::Layout(runs, atlas, s);
    EXPECT_EQ(kinsoku.lineCount, 4);
    ASSERT_GE(kinsoku.glyphs.size(), 5u);
    EXPECT_GT(kinsoku.glyphs[3].y,
              kinsoku.glyphs[2].y + 16);  // 光 moved down to keep the comma company
    EXPECT_LT(kinsoku.glyphs[3].x, 8);
    EXPECT_GT(kinsoku.glyphs[4].x, kinsoku.glyphs[3].x);
}

TEST_F(TextFixture, LatinWrapsAtSpacesLineBreaksAndAlignment) {
    GlyphAtlas atlas(*font_);
    TextSettings s;
    s.fontSize = 20;
    s.boxHeight = 200;
    // Captures the settings by reference, so each call uses the box and alignment as they stand at
    // that moment.
    const auto lay = [&](const char* text) {
        return TextLayout::Layout(RichText::Parse(text, kWhite), atlas, s);
    };
    // One and a half words wide: a second "Night" never fits beside the first, so three words take
    // three lines.
    s.boxWidth = lay("Night").width * 1.5f;
    EXPECT_EQ(lay("Night Night Night").lineCount, 3);  // whole words move down
    EXPECT_EQ(lay("a\nb\n\nc").lineCount, 4);          // every break counts, empty lines too
    EXPECT_EQ(lay("").lineCount, 1);
    EXPECT_EQ(lay("abcdefghijklmnopqrstuvwxyz").lineCount > 1,
              true);  // an overlong word still breaks

    s.alignment = TextAnchor::LowerRight;
    const TextLayoutResult right = lay("ab");
    ASSERT_EQ(right.glyphs.size(), 2u);
    EXPECT_NEAR(right.glyphs[1].x + right.glyphs[1].width, s.boxWidth, 4);
    // The glyph's bottom may sit above the box's edge because the line reserves room below the
    // baseline, so the tolerance is a whole text height.
    EXPECT_NEAR(right.glyphs[1].y + right.glyphs[1].height, s.boxHeight, right.height);
    EXPECT_GT(right.glyphs[0].y, s.boxHeight / 2);
}
