// Every renderer the game's data authors names a material of the palette, and leaves its look to
// it: a colour or shader written next to a palette name would never show.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/render/MaterialPalette.h"

namespace {

// Walks the whole JSON tree and appends to faults without clearing it, so one list can gather the
// faults of many files.
void CollectFaults(const engine::Json& j, const engine::MaterialPalette& palette,
                   const std::string& file, std::vector<std::string>& faults) {
    // An array has no members of its own, so after its items the walk returns at the next line.
    if (j.isArray())
        for (const engine::Json& item : j.items()) CollectFaults(item, palette, file, faults);
    if (!j.isObject()) return;
    const engine::Json* type = j.find("type");
    const engine::Json* material = j.find("material");
    if (type && type->isString() && type->asString() == "MeshRenderer" && material &&
        material->isString()) {
        const std::string name = material->asString();
        if (!palette.Find(name)) faults.push_back(file + ": no palette material " + name);
        for (const char* lost : {"color", "shader"})
            if (j.find(lost))
                faults.push_back(file + ": " + lost + " next to palette material " + name +
                                 " (give the variant its own palette entry)");
    }
    // Goes on into a renderer's own members too, so objects nested at any depth are reached.
    for (const auto& [key, value] : j.members()) CollectFaults(value, palette, file, faults);
}

TEST(Materials, EveryAuthoredRendererTakesItsLookFromThePalette) {
    engine::MaterialPalette palette;
    std::string error;
    ASSERT_TRUE(palette.Load(std::string(WENDRY_DATA_DIR) + "/Materials.json", error)) << error;
    std::vector<std::string> faults;
    int renderersFiles = 0;
    // The palette file lies under the same folder and is walked like the others.
    for (const auto& e : std::filesystem::recursive_directory_iterator(WENDRY_DATA_DIR)) {
        if (e.path().extension() != ".json") continue;
        std::string text;
        engine::Json j;
        ASSERT_TRUE(engine::Resources::ReadFile(e.path().string(), text));
        ASSERT_TRUE(engine::Json::Parse(text, j, error)) << e.path() << ": " << error;
        const std::size_t before = faults.size();
        CollectFaults(j, palette, e.path().string(), faults);
        // Adds one for a file that mentions a MeshRenderer and brought no new fault, so a faulty
        // file also lowers the count.
        renderersFiles += text.find("MeshRenderer") != std::string::npos && faults.size() == before;
    }
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_GT(renderersFiles, 20);  // the walk did reach the templates
}

}  // namespace
