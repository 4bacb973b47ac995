#pragma once
// Files the game keeps between runs: the per-user data folder and writes that never leave a
// half-written file behind.
#include <string>

namespace engine {

class Storage {
public:
    // The per-user folder for saves, created on first use; "--data-dir" style overrides win.
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(const std::string& folder);  // empty restores the default

    static bool ReadFile(const std::string& path, std::string& contents, std::string& error);
    // Writes `path` through a temporary file in the same folder, flushed to disk, then renamed over
    // the old file: a crash at any moment leaves either the old or the new contents.
    static bool WriteFileAtomic(const std::string& path, const std::string& contents,
                                std::string& error);
};

}  // namespace engine
