// Any bytes as the save file: loaded over the default archive, never a crash, and the archive
// that comes out always saves.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Storage.h"
#include "framework/ArchivesData_SO.h"

namespace fs = std::filesystem;

namespace {
// The process id in the name keeps fuzzers running at the same time out of each other's saves.
const fs::path& SaveDir() {
    static const fs::path d =
        fs::temp_directory_path() / ("wendry_archive_fuzz_" + std::to_string(getpid()));
    return d;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool once = [] {
        engine::Log::SetEcho(false);
        engine::Resources::SetRoot(WENDRY_DATA_DIR);
        fs::create_directories(SaveDir());
        engine::Storage::SetPersistentDataPath(SaveDir().string());
        // Exit handlers run in reverse order, and SaveDir's path was built before this one was
        // registered, so it still exists here. The error code keeps a failed removal from
        // throwing.
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(SaveDir(), ec);
        });
        return true;
    }();
    (void)once;
    std::error_code ec;
    // A save written for the last input must not feed this one.
    for (const auto& e : fs::directory_iterator(SaveDir(), ec)) fs::remove_all(e.path(), ec);
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before Load reads it.
    std::ofstream(SaveDir() / "Wendry2Archives.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    auto archive = ArchivesData_SO::Load();
    if (!archive || !archive->SaveFile()) std::abort();
    engine::Log::ClearLines();
    return 0;
}
