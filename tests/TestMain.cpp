// The one main of every test program. Its saves go to a folder of its own, removed at exit: a test
// never reads or writes a player's save, and tests running side by side never read each other's.
// The navigation server and the silent audio server run for the whole program, as the runner has
// them; a test or a runner that needs its own builds it, and it stands over these while it lives.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioServer.h"
#include "engine/nav/NavigationServer.h"

namespace {
class TestSaveFolder {
public:
    TestSaveFolder() {
        std::string dir = (std::filesystem::temp_directory_path() / "wendry_save_XXXXXX").string();
        if (mkdtemp(dir.data())) {
            dir_ = dir;
            setenv("XDG_DATA_HOME", dir_.c_str(), 1);
        }
    }
    ~TestSaveFolder() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

private:
    std::string dir_;
};
const TestSaveFolder folder;
}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    engine::NavigationServer nav;
    engine::AudioServer audio;
    return RUN_ALL_TESTS();
}
