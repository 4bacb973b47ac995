#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/Storage.h"

// A save folder of the test's own while it lives: the game reads its archive at start and writes
// it on a loss or a won night, and must never touch a player's save or another test's.
class SaveFolder {
public:
    SaveFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("wendry_save_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        engine::Storage::SetPersistentDataPath(path_.string());
    }
    ~SaveFolder() {
        engine::Storage::SetPersistentDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
