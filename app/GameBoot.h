#pragma once
#include <cstdint>
#include <string>

// The start-up shared by the windowed and headless game: asset and save folders, the random
// seed, then the first scene, whose title backdrop brings up the persistent game root.
class GameBoot {
public:
    static void Start(const std::string& saveDir, std::uint64_t seed);
    // The packaged data folder: $WENDRY_ASSETS, else data/ beside the executable, else the
    // source tree's data/ the build was made from.
    static std::string AssetsDir();
};
