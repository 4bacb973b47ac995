/*
 * Checks that registered types can be read from JSON, written back and loaded as assets, with
 * errors that name the file and the key. The types are registered by static constants before main
 * runs, and the tests then look them up with TypeRegistry::Of. A ReadContext carries the
 * strictness and file name into a read and brings the error text back out.
 */
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"

using namespace engine;

namespace {

struct Spot {
    int x = 0;
    std::string label;
};
enum class Kind { A = 0, B = 1 };
struct NightAsset {
    int day = 0;
    float startHour = 0;
    std::vector<std::string> names;
    Spot spot;
    // The default is not the zero value, so a kind that is absent from the file can be told from
    // one reset to 0.
    Kind kind = Kind::B;
};

// Constants in one file are initialised from top to bottom, so Spot is registered before
// NightAsset, which has a Spot as a field.
const bool kSpot =
    TypeRegistry::Struct<Spot>("Spot").Field("x", &Spot::x).Field("label", &Spot::label).Done();
// The order of the Field calls is the order in which Write puts out the keys.
const bool kNight = TypeRegistry::Asset<NightAsset>("NightAsset")
                        .Field("day", &NightAsset::day)
                        .Field("startHour", &NightAsset::startHour)
                        .Field("names", &NightAsset::names)
                        .Field("spot", &NightAsset::spot)
                        .Field("kind", &NightAsset::kind)
                        .Done();

TEST(Reflection, ReadsAssetsAndWritesFieldsInDeclaredOrder) {
    Resources::SetRoot(std::string(WENDRY_TEST_DIR) + "/fixtures");
    auto night = Resources::LoadAsset<NightAsset>("Prop/Night");
    ASSERT_NE(night, nullptr);
    EXPECT_EQ(night->day, 3);
    EXPECT_FLOAT_EQ(night->startHour, 0.5f);
    EXPECT_EQ(night->names.size(), 2u);
    EXPECT_EQ(night->spot.label, "gym");
    EXPECT_EQ(night->kind, Kind::B);  // missing keys keep their value
    // 0.1 has no exact binary form; the dump must show the short 0.1 and not the digits of the
    // float widened to a double.
    night->startHour = 0.1f;
    EXPECT_EQ(
        TypeRegistry::Of<NightAsset>()->Write(night.get()).Dump(),
        R"({"day":3,"startHour":0.1,"names":["Ann","Bo"],"spot":{"x":4,"label":"gym"},"kind":1})");
    EXPECT_EQ(Resources::LoadAssets<NightAsset>("Prop").size(), 1u);
}

TEST(Reflection, OverlayIgnoresUnknownKeysWhileAuthoredReadsRefuseThem) {
    Json j;
    std::string err;
    // The text begins with a UTF-8 byte order mark, which the parser has to skip.
    ASSERT_TRUE(Json::Parse("\xEF\xBB\xBF{\"day\": 7, \"future\": true, \"names\": null}", j, err));
    NightAsset n;
    // Filled beforehand to show that a null value empties the list and does not leave it as it
    // was.
    n.names = {"x"};
    ReadContext overlay;
    overlay.strict = false;
    EXPECT_TRUE(TypeRegistry::Of<NightAsset>()->Read(&n, j, overlay));
    EXPECT_EQ(n.day, 7);
    EXPECT_TRUE(n.names.empty());
    // A context is strict unless told otherwise, so the same JSON now fails on the key that the
    // overlay passed over.
    ReadContext authored;
    authored.file = "night.json";
    EXPECT_FALSE(TypeRegistry::Of<NightAsset>()->Read(&n, j, authored));
    EXPECT_EQ(authored.error, "night.json: key \"future\": unknown key for NightAsset");
}

TEST(Reflection, WrongValueTypesAreReported) {
    Json j;
    std::string err;
    ASSERT_TRUE(Json::Parse(R"({"day": "three"})", j, err));
    NightAsset n;
    ReadContext ctx;
    ctx.file = "n.json";
    EXPECT_FALSE(TypeRegistry::Of<NightAsset>()->Read(&n, j, ctx));
    EXPECT_NE(ctx.error.find("key \"day\": expected a whole number"), std::string::npos);
    // Text that breaks off must fail to parse and leave a message in err.
    EXPECT_FALSE(Json::Parse("{\"a\": ", j, err));
    EXPECT_FALSE(err.empty());
}

}  // namespace
