// The material palette: one file decides every named look, and bad entries name the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPalette.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderServer.h"

using namespace engine;

namespace {

// The good fixture is loaded first so that each refusal has entries to lose. Its load is an ASSERT
// because without "Lamp" in the palette the last check in the loop would mean nothing.
TEST(MaterialPalette, BadFilesAreRefusedWithTheFileAndTheFault) {
    struct Case {
        const char* text;
        const char* expect;
    };
    // The expected texts are fragments, searched for anywhere in the error. The first one matches
    // because the temporary file's own name ends in "Materials.json", so renaming that file breaks
    // the case.
    const Case cases[] = {
        {"{\"materials\": {", "Materials.json: "},
        {"{\"colours\": {}}", "expected one key \"materials\""},
        {"{\"materials\": {\"Brick\": {\"colour\": [1, 0, 0, 1]}}}",
         "key \"colour\": unknown key for MaterialPaletteEntry (material \"Brick\")"},
        {"{\"materials\": {\"Brick\": {\"shader\": \"Neon\"}}}",
         "material \"Brick\": no shader \"Neon\""},
        {"{\"materials\": {\"Brick\": {\"pattern\": 3}}}",
         "key \"pattern\": must lie between 0 and 2"},
    };
    const auto file = std::filesystem::temp_directory_path() / "palette_test_Materials.json";
    MaterialPalette palette;
    std::string error;
    ASSERT_TRUE(
        palette.Load(std::string(WENDRY_TEST_DIR) + "/fixtures/palette/Materials.json", error))
        << error;
    for (const Case& c : cases) {
        // The unnamed stream closes at the end of this statement, which puts the text on disk
        // before Load opens the file. Truncation drops the previous case's text.
        std::ofstream(file, std::ios::trunc) << c.text;
        error.clear();
        EXPECT_FALSE(palette.Load(file.string(), error)) << c.text;
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
        EXPECT_NE(palette.Find("Lamp"), nullptr) << "a refused file keeps the old entries";
    }
    std::filesystem::remove(file);
}

// No test here loads the palette itself, so the resource root is pointed at the fixture directory
// before the server is built.
class PaletteLooks : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Get().Reset();
        Resources::SetRoot(std::string(WENDRY_TEST_DIR) + "/fixtures/palette");
        server = std::make_unique<RenderServer>(std::make_unique<NullBackend>());
    }
    // TearDown runs before the fixture's members are destroyed, so the runtime is reset while the
    // server still exists.
    void TearDown() override { Runtime::Get().Reset(); }
    std::unique_ptr<RenderServer> server;
};

TEST_F(PaletteLooks, ThePaletteDecidesANamedLookWhoeverAsksFirst) {
    // The first asker wants another shader and paints it red: the palette wins all the same.
    Node* n = Node::Create("Wall");
    // Adding the renderer asks for "Brick" with its own shader and colour, and the lookup by name
    // below must still return the palette's version.
    n->AddComponent<MeshRenderer>("Box", "Brick", "Unlit", Color{1, 0, 0, 1});
    const Material* m = server->GetMaterial(server->FindMaterial("Brick"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->ShaderName(), "Standard");
    EXPECT_EQ(m->GetColor("_Color"), (Color{0.5f, 0.2f, 0.1f, 1}));
    EXPECT_FLOAT_EQ(m->GetFloat("_PatternScale"), 0.25f);
    // A name the palette lacks is still a shared material of the first asker's making.
    EXPECT_EQ(server->GetMaterial(server->NamedMaterial("Halo/Ada", "Halo"))->ShaderName(), "Halo");
}

TEST_F(PaletteLooks, AnAuthoredRendererNamingNoPaletteMaterialIsAnErrorNamingTheFile) {
    // Clearing the log first means that the match below can only come from this Instantiate call.
    Log::ClearLines();
    EXPECT_EQ(Resources::Instantiate("Marble"), nullptr);
    EXPECT_TRUE(
        Log::Contains("Marble.json: key \"material\": no material \"Marble\"", LogLevel::Error));
}

}  // namespace
