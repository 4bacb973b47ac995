// Every renderer the game's data authors names a material of the palette.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/render/MaterialPalette.h"

namespace {

void CollectUnknown(const engine::Json& j, const engine::MaterialPalette& palette,
                    const std::string& file, std::vector<std::string>& unknown) {
    if (j.isArray())
        for (const engine::Json& item : j.items()) CollectUnknown(item, palette, file, unknown);
    if (!j.isObject()) return;
    const engine::Json* type = j.find("type");
    const engine::Json* material = j.find("material");
    if (type && type->isString() && type->asString() == "MeshRenderer" && material &&
        material->isString() && !palette.Find(material->asString()))
        unknown.push_back(file + ": " + material->asString());
    for (const auto& [key, value] : j.members()) CollectUnknown(value, palette, file, unknown);
}

TEST(Materials, EveryAuthoredRendererNamesAPaletteMaterial) {
    engine::MaterialPalette palette;
    std::string error;
    ASSERT_TRUE(palette.Load(std::string(WENDRY_DATA_DIR) + "/Materials.json", error)) << error;
    std::vector<std::string> unknown;
    int renderersFiles = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(WENDRY_DATA_DIR)) {
        if (e.path().extension() != ".json") continue;
        std::string text;
        engine::Json j;
        ASSERT_TRUE(engine::Resources::ReadFile(e.path().string(), text));
        ASSERT_TRUE(engine::Json::Parse(text, j, error)) << e.path() << ": " << error;
        const std::size_t before = unknown.size();
        CollectUnknown(j, palette, e.path().string(), unknown);
        renderersFiles +=
            text.find("MeshRenderer") != std::string::npos && unknown.size() == before;
    }
    EXPECT_TRUE(unknown.empty()) << unknown.front();
    EXPECT_GT(renderersFiles, 20);  // the walk did reach the templates
}

}  // namespace
