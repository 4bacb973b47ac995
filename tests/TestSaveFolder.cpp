// Every test program keeps its saves in a folder of its own, removed at exit: a test never reads
// or writes a player's save, and tests running side by side never read each other's.
#include <cstdlib>
#include <filesystem>
#include <string>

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
