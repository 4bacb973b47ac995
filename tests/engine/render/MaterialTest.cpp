/*
 * Exercises materials on their own, with no window or render server. A material is built from a
 * shader name, starts from that shader's defaults and accepts a write only when the property
 * exists and the type fits. The tests then layer a property block over a material through Resolve,
 * which reads the block and the material together and leaves the material as it was.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"

using namespace engine;

namespace {

TEST(Material, EveryPropertyTheGameWritesExistsOnItsShader) {
    const std::pair<const char*, std::vector<const char*>> table[] = {
        {"Screen/Monitor",
         {"_Color", "_NoiseIntensity", "_Luminosity", "_UseBar", "_UseFlowLight", "_Top1", "_Down1",
          "_Top2", "_Down2", "_Scale"}},
        {"Screen/DarkLight", {"_LightValue", "_UseLight", "_Luminosity"}},
        {"Screen/Blur", {"_BlurSize"}},
        {"Screen/Fog", {"_FogColor", "_FogIntensity", "_FogDistance", "_FogHigh"}},
        {"Skybox", {"_Exposure"}},
        {"Halo", {"_Scale"}},
        {"Standard",
         {"_WhiteFocusOutline", "_TintColor", "TintColor", "_MainTex_ST", "_BaseMap_ST"}},
        {"Transparent",
         {"_WhiteFocusOutline", "_TintColor", "TintColor", "_MainTex_ST", "_BaseMap_ST"}},
    };
    // An unknown shader stops the test, since its properties could not be looked up. A missing
    // property only records a failure, so one run lists all the gaps.
    for (const auto& [shader, props] : table) {
        Material m(shader);
        ASSERT_TRUE(m.Valid()) << shader;
        for (const char* p : props) EXPECT_TRUE(m.HasProperty(p)) << shader << " lacks " << p;
    }
}

TEST(Material, StartsFromShaderDefaultsAndReadsBackWhatWasWritten) {
    Material sky("Skybox");
    EXPECT_FLOAT_EQ(sky.GetFloat("_Exposure"), 1);
    EXPECT_TRUE(sky.SetFloat("_Exposure", 1.3f));
    EXPECT_FLOAT_EQ(sky.GetFloat("_Exposure"), 1.3f);

    Material fog("Screen/DarkLight");
    EXPECT_TRUE(fog.SetInt("_UseLight", 1));
    EXPECT_EQ(fog.GetInt("_UseLight"), 1);
    // The flag is 1 at this point, so reading back 0 proves that the float write arrived and was
    // not silently dropped.
    EXPECT_TRUE(fog.SetFloat("_UseLight", 0));  // flags authored as floats take either form
    EXPECT_EQ(fog.GetInt("_UseLight"), 0);
}

TEST(Material, RefusesUnknownNamesAndWrongTypesWithoutChangingAnything) {
    Material m("Standard");
    EXPECT_FALSE(m.SetFloat("_Exposur", 2));
    // A refused write must not leave a new entry behind under the misspelt name, which the return
    // value alone would not show.
    EXPECT_FALSE(m.Values().Has("_Exposur"));
    EXPECT_FALSE(m.SetFloat("_Color", 0.5f));  // a colour is not a float
    // White is the starting colour, so a 0.5 written into even one channel would show here.
    EXPECT_EQ(m.GetColor("_Color"), Color::white());
    EXPECT_FALSE(m.SetTexture("_Color", 3));

    Material bad("NoSuchShader");
    EXPECT_FALSE(bad.Valid());
    EXPECT_FALSE(bad.SetFloat("_Color", 1));
}

TEST(Material, RendererOverridesWinOnlyForPropertiesOfMatchingType) {
    Material m("Standard");
    m.SetColor("_Color", {1, 0, 0, 1});
    PropertyBlock block;
    block.SetColor("_Color", {0, 1, 0, 1});
    // A block is not tied to a shader, so the type can only be judged once Resolve has the
    // material as well.
    block.SetFloat("_TintColor", 0.5f);  // wrong type: ignored
    block.SetFloat("_Nonsense", 1);
    PropertyValue c = m.Resolve("_Color", &block);
    // Green is 1 in the block and 0 in the material, so this channel tells which one won.
    EXPECT_FLOAT_EQ(c.v[1], 1);
    EXPECT_FLOAT_EQ(m.Resolve("_TintColor", &block).v[0], 1);  // still the default white
    EXPECT_FLOAT_EQ(m.Resolve("_Color", nullptr).v[0], 1);     // the shared material is untouched
}

}  // namespace
