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
    // The same through a temporary of the caller's naming (a file of its own in the same folder,
    // created anew): what a start-up can recognise and clear away after a crash.
    static bool WriteFileAtomic(const std::string& path, const std::string& contents,
                                const std::string& temp, std::string& error);

private:
    // Writes all of contents to fd (open on temp), flushes it to disk and renames it over path.
    static bool WriteAndReplace(int fd, const std::string& temp, const std::string& path,
                                const std::string& contents, std::string& error);
};

}  // namespace engine
