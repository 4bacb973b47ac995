// mapbake [--check] [DATA_DIR]: bakes DATA_DIR/Map/* into DATA_DIR/Scenes/PlayMap.json.
// With --check it only compares, and fails when the committed scene is stale.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Resources.h"
#include "engine/platform/Storage.h"
#include "tools/mapbake/MapBaker.h"

int main(int argc, char** argv) {
    bool check = false;
    std::string dataDir = WENDRY_SOURCE_DATA_DIR;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0)
            check = true;
        else
            dataDir = argv[i];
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
    // Through a temporary file and a rename, so an interrupted bake never leaves half a scene.
    if (!engine::Storage::WriteFileAtomic(out, text, error)) {
        std::fprintf(stderr, "mapbake: cannot write %s: %s\n", out.c_str(), error.c_str());
        return 1;
    }
    std::printf("mapbake: wrote %s (%zu areas)\n", out.c_str(), src.areas.size());
    return 0;
}
