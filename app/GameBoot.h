#pragma once
#include <cstdint>
#include <string>

// The start-up shared by the windowed and headless game: asset and save folders, the random
// seed, then the first scene, whose title backdrop brings up the persistent game root.
class GameBoot {
public:
    // False, with the reason, when the save folder cannot be used or the first scenes are broken.
    static bool Start(const std::string& saveDir, std::uint64_t seed, std::string& error);
    // The packaged data folder: $WENDRY_ASSETS, else data/ beside the executable, else the
    // source tree's data/ the build was made from.
    static std::string AssetsDir();
    // True, with every message, when an asset read since the last call turned out broken.
    static bool TakeBrokenData(std::string& error);

private:
    static bool PrepareSaveDir(const std::string& saveDir, std::string& error);
};
