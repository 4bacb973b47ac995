#include "app/GameBoot.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Storage.h"

std::string GameBoot::AssetsDir() {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("WENDRY_ASSETS"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && fs::is_directory(exe.parent_path() / "data", ec))
        return (exe.parent_path() / "data").string();
    return WENDRY_SOURCE_DATA_DIR;
}

void GameBoot::Start(const std::string& saveDir, std::uint64_t seed) {
    engine::Resources::SetRoot(AssetsDir());
    if (!saveDir.empty()) engine::Storage::SetPersistentDataPath(saveDir);
    engine::Random::Seed(seed);
    engine::SceneManager::Get().LoadScene("Title");
}
