// mapbake [--check] [DATA_DIR]: bakes DATA_DIR/Map/* into DATA_DIR/Scenes/PlayMap.json.
// With --check it only compares, and fails when the committed scene is stale.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/core/Resources.h"
#include "tools/mapbake/MapBaker.h"

int main(int argc, char** argv) {
    bool check = false;
    std::string dataDir = WENDRY_SOURCE_DATA_DIR;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0) check = true;
        else dataDir = argv[i];
    }
    MapSource src;
    engine::Json scene;
    std::string error;
    if (!src.Load(dataDir, error) || !MapBaker::Bake(src, scene, error)) {
        std::fprintf(stderr, "mapbake: %s\n", error.c_str());
        return 1;
    }
    const std::string text = MapBaker::Text(scene);
    const std::string out = dataDir + "/Scenes/PlayMap.json";
    if (check) {
        std::string committed;
        if (!engine::Resources::ReadFile(out, committed) || committed != text) {
            std::fprintf(stderr, "mapbake: %s is out of date; run mapbake\n", out.c_str());
            return 1;
        }
        return 0;
    }
    std::ofstream o(out, std::ios::binary | std::ios::trunc);
    o << text;
    if (!o) {
        std::fprintf(stderr, "mapbake: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("mapbake: wrote %s (%zu areas)\n", out.c_str(), src.areas.size());
    return 0;
}
