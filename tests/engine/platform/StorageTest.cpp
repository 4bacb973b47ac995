/*
 * Storage is exercised against real files in a scratch folder: atomic replacement, failed writes,
 * missing files and the override of the data path. The fixture makes a new folder for each test
 * and afterwards clears the override and deletes the folder. Failures are checked through both the
 * returned false and the error text, which has to name the file concerned.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>

#include "engine/platform/Storage.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests running side by side out of each other's
        // folders. Clearing the folder first removes anything left by an earlier run that had the
        // same id.
        dir = fs::path(::testing::TempDir()) /
              ("storage-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The override belongs to Storage, not to the fixture, so it would outlive this test and
        // point at a deleted folder.
        Storage::SetPersistentDataPath("");
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(StorageTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    std::string path = (dir / "Wendry2Archives.json").string(), error, back;
    ASSERT_TRUE(Storage::WriteFileAtomic(path, "{\"old\":1}", error)) << error;
    ASSERT_TRUE(Storage::WriteFileAtomic(path, "{\"new\":2}", error)) << error;
    ASSERT_TRUE(Storage::ReadFile(path, back, error)) << error;
    EXPECT_EQ(back, "{\"new\":2}");
    int files = 0;
    // Counts whatever is in the folder, so a leftover temporary under any name would make it two.
    for (auto& e : fs::directory_iterator(dir)) (void)e, ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(StorageTest, FailedWriteKeepsTheOldContents) {
    std::string path = (dir / "save.json").string(), error, back;
    ASSERT_TRUE(Storage::WriteFileAtomic(path, "keep me", error));
    // A folder where the file should go cannot be replaced by a rename: the old document survives.
    fs::path blocked = dir / "blocked.json";
    // The inner folder keeps blocked.json from being empty, so it cannot simply be swapped out for
    // a file.
    fs::create_directories(blocked / "inner");
    EXPECT_FALSE(Storage::WriteFileAtomic(blocked.string(), "x", error));
    EXPECT_NE(error.find("blocked.json"), std::string::npos) << error;
    ASSERT_TRUE(Storage::ReadFile(path, back, error));
    EXPECT_EQ(back, "keep me");
    int strays = 0;
    // Only names starting with a dot count as strays, since save.json and blocked.json are meant
    // to be here.
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string()[0] == '.') ++strays;
    EXPECT_EQ(strays, 0) << "the temporary is removed on failure";
}

TEST_F(StorageTest, ReadingAMissingFileSaysWhich) {
    std::string out = "untouched", error;
    EXPECT_FALSE(Storage::ReadFile((dir / "nope.json").string(), out, error));
    EXPECT_NE(error.find("nope.json"), std::string::npos);
    // A failed read must leave the caller's string as it was, not empty it.
    EXPECT_EQ(out, "untouched");
}

TEST_F(StorageTest, DataPathOverrideIsCreatedAndRestorable) {
    fs::path custom = dir / "a" / "b";
    Storage::SetPersistentDataPath(custom.string());
    EXPECT_EQ(Storage::PersistentDataPath(), custom.string());
    EXPECT_TRUE(fs::is_directory(custom));
    // An empty path drops the override, and the default path comes back.
    Storage::SetPersistentDataPath("");
    EXPECT_NE(Storage::PersistentDataPath(), custom.string());
}

}  // namespace
