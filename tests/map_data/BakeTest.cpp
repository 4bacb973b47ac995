/*
 * Bakes the map sources into a scene and checks both outcomes: good sources reproduce the
 * committed scene exactly, and damaged ones are refused with a message that points to the fault.
 * BakeFrom does the work for both tests, loading the sources, baking them and turning the scene
 * into text. The second test never touches the real data: it copies what the baker needs to a
 * temporary directory and spoils one passage there for each case.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Resources.h"
#include "tools/mapbake/MapBaker.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::string text;
    // The result of the read is not passed on, so callers have to judge the text itself, by
    // comparing or searching it.
    engine::Resources::ReadFile(p.string(), text);
    return text;
}

bool BakeFrom(const std::string& dataDir, std::string& text, std::string& error) {
    MapSource src;
    engine::Json scene;
    // Baking is tried only if loading succeeded, so the error comes from the first step that
    // failed. The text is written only on success.
    if (!src.Load(dataDir, error) || !MapBaker::Bake(src, scene, error)) return false;
    text = MapBaker::Text(scene);
    return true;
}

}  // namespace

// The committed scene is what the tool makes of the committed source: they never drift apart.
TEST(MapBake, CommittedSceneIsTheBakedSource) {
    std::string text, error;
    ASSERT_TRUE(BakeFrom(WENDRY_DATA_DIR, text, error)) << error;
    // A plain comparison inside EXPECT_TRUE keeps a mismatch from printing two whole scenes, as
    // EXPECT_EQ would.
    EXPECT_TRUE(text == ReadAll(fs::path(WENDRY_DATA_DIR) / "Scenes" / "PlayMap.json"))
        << "data/Scenes/PlayMap.json is stale: run mapbake";
    // Baking twice must give identical text. If the order of the output could vary between runs,
    // the comparison with the committed scene would fail at random.
    std::string again;
    ASSERT_TRUE(BakeFrom(WENDRY_DATA_DIR, again, error));
    EXPECT_EQ(text, again);
}

// Broken source files are refused with the file, the entry and what is wrong.
TEST(MapBake, BadSourceNamesFileAndFault) {
    // In the given file, relative to Map, the first occurrence of one text is replaced by another;
    // the last field is a part of the error that must result.
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* expect;
    };
    // The search texts must match the real sources to the character, spaces included. The values
    // are chosen to break one rule each: a door at (56, 22) lies on the edge of the area spanning
    // 50 to 62 and 8 to 22, and at 21 it is inside; a generator at 75 is beyond the edge at 62.
    const Case cases[] = {
        {"doors.json", "{\"rooms\": [\"gen\", \"c1a\"], \"at\": [56, 22]}",
         "{\"rooms\": [\"gen\", \"nowhere\"], \"at\": [56, 22]}",
         "doors.json: doors[0].rooms: unknown area \"nowhere\""},
        {"doors.json", "\"at\": [56, 22]", "\"at\": [56, 21]",
         "door 0 (gen / c1a): (56.000000, 21.000000) is not on a wall"},
        {"doors.json", "\"at\": [56, 22]}", "\"at\": [56, 22], \"colour\": 1}",
         "doors.json: doors[0].colour: unknown key"},
        {"areas.json", "\"rect\": [50, 8, 62, 22]", "\"rect\": [50, 8, 62]",
         "areas.json: areas[1].rect: expected a list of 4"},
        {"areas.json", "\"id\": \"gym\",", "\"id\": \"gen\",",
         "areas[7].id: \"gen\" is used twice"},
        {"areas.json", "\"yaw\": 270}, {\"room\": \"class2\"",
         "\"yaw\": 90}, {\"room\": \"class2\"",
         "pipeA stairs 0: the pipe must start within 5 m behind the stairs"},
        {"furniture.json", "\"at\": [55, 11]", "\"at\": [75, 11]",
         "furniture Generator at (75.000000, 11.000000) is outside its room gen"},
        {"cameras.json", "{\"room\": \"music\"", "{\"room\": \"gen\"",
         "camera 1: one camera per room"},
        {"map.json", "\"room\": \"dorm1\"", "\"room\": \"attic\"",
         "map.json: player.room: unknown area \"attic\""},
        {"map.json", "\"room\": \"dorm1\"", "\"room\": \"dorm2\"",
         "the player must start inside a safe room"},
        {"areas.json", "\"floor\": \"Wood\"", "\"floor\": \"Marble\"",
         "area gym: unknown floor \"Marble\""},
        {"map.json", "[\"Table\", \"Bookshelf\"", "[\"Sofa\", \"Bookshelf\"",
         "Object/Sofa.json: cannot be read"},
        {"../Materials.json", "\"Barrier\": {\"shader\": \"Unlit\"",
         "\"Barrier\": {\"shader\": \"Neon\"",
         "Materials.json: material \"Barrier\": no shader \"Neon\""},
        {"../Materials.json", "\"Barrier\": {", "\"Barricade\": {",
         "material \"Barrier\" is not in Materials.json"},
    };
    // The process id keeps test runs that overlap from sharing a directory.
    const fs::path tmp = fs::temp_directory_path() / ("mapbake_bad_" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expect);
        // Each case starts from a fresh copy, otherwise the damage done by the previous one would
        // still be there and could be reported first. It also matters to copy_file, which by
        // default fails if the target exists.
        fs::remove_all(tmp);
        fs::create_directories(tmp / "Map");
        for (const auto& e : fs::directory_iterator(fs::path(WENDRY_DATA_DIR) / "Map"))
            fs::copy_file(e.path(), tmp / "Map" / e.path().filename());
        fs::copy(fs::path(WENDRY_DATA_DIR) / "Object", tmp / "Object", fs::copy_options::recursive);
        fs::copy_file(fs::path(WENDRY_DATA_DIR) / "Materials.json", tmp / "Materials.json");
        std::string body = ReadAll(tmp / "Map" / c.file);
        const size_t at = body.find(c.from);
        // If the source has been edited and the passage is gone, the case must stop here, as
        // nothing would be damaged and the table needs updating.
        ASSERT_NE(at, std::string::npos) << "fixture text not found in " << c.file;
        body.replace(at, std::string(c.from).size(), c.to);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the baker reads the file.
        std::ofstream(tmp / "Map" / c.file, std::ios::binary | std::ios::trunc) << body;
        std::string text, error;
        EXPECT_FALSE(BakeFrom(tmp.string(), text, error));
        // A refusal alone is not enough: it could come from some other fault, so the message must
        // contain the expected text.
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
    fs::remove_all(tmp);
}
