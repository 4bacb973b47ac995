/*
 * Finds the asset and save folders and brings up the first scene. The order in Start matters: the
 * asset root and save path are set and the random source is seeded before the Title scene loads,
 * so it loads with all three in place, and the broken-asset list is read last so that it covers
 * that load.
 */
#include "app/GameBoot.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Storage.h"

namespace fs = std::filesystem;

std::string GameBoot::AssetsDir() {
    // A variable set to the empty string counts as unset.
    if (const char* env = std::getenv("WENDRY_ASSETS"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && fs::is_directory(exe.parent_path() / "data", ec))
        return (exe.parent_path() / "data").string();
    return WENDRY_SOURCE_DATA_DIR;
}

bool GameBoot::PrepareSaveDir(const std::string& saveDir, std::string& error) {
    std::error_code ec;
    if (fs::exists(saveDir, ec) && !fs::is_directory(saveDir, ec)) {
        error = "--data-dir " + saveDir + ": is a file, not a folder";
        return false;
    }
    fs::create_directories(saveDir, ec);
    if (ec) {
        error = "--data-dir " + saveDir + ": cannot be created (" + ec.message() + ")";
        return false;
    }
    // A save that cannot be written is found now rather than at the end of a night.
    std::string probe = (fs::path(saveDir) / ".wendry2_probe_XXXXXX").string();
    // mkstemp fills in the X's in place, so probe then holds the real name that unlink removes.
    int fd = mkstemp(probe.data());
    if (fd < 0) {
        error = "--data-dir " + saveDir + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool GameBoot::Start(const std::string& saveDir, std::uint64_t seed, std::string& error) {
    engine::Resources::SetRoot(AssetsDir());
    // An empty saveDir leaves Storage on the path it already has and skips the write test.
    if (!saveDir.empty()) {
        if (!PrepareSaveDir(saveDir, error)) return false;
        engine::Storage::SetPersistentDataPath(saveDir);
    }
    engine::Random::Seed(seed);
    engine::SceneManager::Get().LoadScene("Title");
    // TakeBrokenData is true on trouble, hence the negation.
    return !TakeBrokenData(error);
}

bool GameBoot::TakeBrokenData(std::string& error) {
    const auto broken = engine::Resources::TakeBroken();
    if (broken.empty()) return false;
    error.clear();
    for (const auto& b : broken) error += (error.empty() ? "" : "\n") + b;
    return true;
}
