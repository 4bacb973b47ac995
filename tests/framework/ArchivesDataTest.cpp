/*
 * Checks how the saved archive is loaded, written and applied, using real files in a temporary
 * folder. The ArchiveTest cases write a save file, load it, and compare the resulting object, the
 * log and the folder listing. ApplyTest instead changes the live archive and observes the render,
 * audio, fog and touch doubles that the settings reach. The log is shared by the whole process, so
 * a test that asserts on missing errors clears it first. The last test forks a child that is
 * killed while saving, which makes the file depend on POSIX process calls.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>

#include "../TestFiles.h"
#include "RootFixture.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioServer.h"
#include "engine/core/Component.h"
#include "engine/platform/Storage.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderServer.h"
#include "framework/ArchivesData_SO.h"
#include "framework/AudioManaqerBase.h"
#include "framework/MapLight.h"
#include "framework/PlayTouchButtons.h"
#include "framework/TouchLayout.h"

namespace fs = std::filesystem;

namespace {

// The UTF-8 byte-order mark. Saves are expected to start with it, while loading has to accept
// files with it and without it.
const std::string kBom = "\xEF\xBB\xBF";

using test_files::ReadAll;
using test_files::WriteAll;

// Sorted because directory iteration has no defined order. Callers rely on it:
// "Wendry2Archives.json" comes before "Wendry2Archives_unreadable_..." since '.' sorts below '_',
// so the kept copy is at index 1.
std::vector<std::string> FilesIn(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// A save folder of the test's own, with the game's authored default archive.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time in separate processes
        // out of each other's folder.
        dir = fs::temp_directory_path() /
              ("wendry_archive_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, so a folder left by an interrupted run could otherwise leak its
        // files into this one.
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::Storage::SetPersistentDataPath(dir.string());
        engine::Resources::SetRoot(WENDRY_DATA_DIR);
        engine::Log::ClearLines();
    }
    void TearDown() override {
        engine::Storage::SetPersistentDataPath("");
        fs::remove_all(dir);
    }
    fs::path SaveFile() const { return dir / "Wendry2Archives.json"; }
    // An empty fragment is found in every text, so Logged("", Error) asks whether there was an
    // error line at all.
    static bool Logged(const std::string& fragment, engine::LogLevel level) {
        for (const auto& l : engine::Log::Lines())
            if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
        return false;
    }
    fs::path dir;
};

TEST_F(ArchiveTest, LoadingOverlaysTheFileOnTheDefaultArchive) {
    using Check = std::function<void(const ArchivesData_SO&)>;
    // One row of the loading table: the bytes on disk, what the loaded archive must hold, and
    // which traces loading leaves in the log and the folder.
    struct Case {
        const char* name;
        std::optional<std::string> file;  // none: no file at all
        Check check;
        const char* error;  // fragment of the logged error, or null for none
        bool keepsCopy;
    };
    // An outpost of 1 with a vQuality of 2 shows that the authored default archive was used: a
    // plainly constructed object writes its vQuality as 0.0.
    const auto defaults = [](const ArchivesData_SO& a) {
        EXPECT_EQ(a.outpost, 1);
        EXPECT_FALSE(a.hasArchive);
        EXPECT_FLOAT_EQ(a.vQuality, 2);
        EXPECT_TRUE(a.rescueStudent.empty());
    };
    const Case cases[] = {
        {"partial keys", R"({"outpost": 3, "rescueStudent": ["Velquin", "Orsine"]})",
         [](const ArchivesData_SO& a) {
             // Present keys win one by one, and the absent ones keep the default archive's values
             // instead of dropping to zero.
             EXPECT_EQ(a.outpost, 3);
             EXPECT_EQ(a.rescueStudent, (std::vector<std::string>{"Velquin", "Orsine"}));
             EXPECT_FLOAT_EQ(a.vQuality, 2);  // missing: the default archive's
             EXPECT_FLOAT_EQ(a.vSensitivity, 1);
         },
         nullptr, false},
        {"byte-order mark and unknown keys", kBom + R"({"outpost": 4, "futureThing": [1]})",
         [](const ArchivesData_SO& a) { EXPECT_EQ(a.outpost, 4); }, nullptr, false},
        {"a present dictionary replaces the default whole",
         R"({"jumpCount": {"NoLog": false, "DefaultValue": 5, "arr": [{"key": "Velquin", "value": 2}]}})",
         [](const ArchivesData_SO& a) {
             EXPECT_FALSE(a.jumpCount.NoLog);
             EXPECT_EQ(a.jumpCount.DefaultValue, 5);
             ASSERT_EQ(a.jumpCount.arr.size(), 1u);
             EXPECT_EQ(a.jumpCount.arr[0].key, "Velquin");
             EXPECT_EQ(a.jumpCount.arr[0].value, 2);
         },
         nullptr, false},
        {"null for a list reads as empty", R"({"comeStudent": null, "outpost": 2})",
         [](const ArchivesData_SO& a) {
             EXPECT_TRUE(a.comeStudent.empty());
             EXPECT_EQ(a.outpost, 2);
         },
         nullptr, false},
        {"empty file", std::string(), defaults, nullptr, false},
        {"broken JSON", R"({"outpost": 3, "hasArch)", defaults, "存档加载失败: ", true},
        {"not an object", "[1, 2]", defaults, "expected an object", true},
        {"one key of the wrong type", R"({"outpost": 3, "vQuality": "high"})",
         [](const ArchivesData_SO& a) {
             // A wrong type costs only its own key. The outpost read from the same file still
             // counts, though the error is logged and the file copied aside.
             EXPECT_EQ(a.outpost, 3);
             EXPECT_FLOAT_EQ(a.vQuality, 2);
         },
         "key \"vQuality\"", true},
        {"a key binding to a key nobody has",
         R"({"keyBindings": [{"key": "Flashlight", "value": {"Window": "Game", "MainValue": "Nokey"}}],)"
         R"( "outpost": 2})",
         [](const ArchivesData_SO& a) {
             // An entry whose key name can't be resolved is left out of the list, rather than
             // being stored with some substitute key.
             EXPECT_TRUE(a.keyBindings.empty());
             EXPECT_EQ(a.outpost, 2);
         },
         "unknown key \"Nokey\"", true},
        {"a dictionary pair of the wrong type",
         R"({"jumpCount": {"NoLog": true, "DefaultValue": 0, "arr": [{"key": 1, "value": "x"}]}})",
         [](const ArchivesData_SO& a) {
             // Only the broken pair is dropped; NoLog from the same dictionary is still taken
             // over.
             EXPECT_TRUE(a.jumpCount.arr.empty());
             EXPECT_TRUE(a.jumpCount.NoLog);
         },
         "key \"jumpCount.arr[0]", true},
        {"a number beyond its field", R"({"UID": 1e20, "outpost": 2})",
         [](const ArchivesData_SO& a) {
             // 1e20 is beyond even a 64-bit integer, whose limit is about 9.2e18, so the value
             // must be refused and not wrapped or clamped into UID.
             EXPECT_EQ(a.UID, 0);
             EXPECT_EQ(a.outpost, 2);
         },
         "key \"UID\"", true},
        {"a negative difficulty", R"({"difficulty": -2, "outpost": 2})",
         [](const ArchivesData_SO& a) {
             EXPECT_EQ(a.difficulty, 0);
             EXPECT_EQ(a.outpost, 2);
         },
         "key \"difficulty\"", true},
        {"a file from a newer game", R"({"outpost": 5, "version": 9})",
         [](const ArchivesData_SO& a) { EXPECT_EQ(a.outpost, 5); }, "key \"version\"", true},
    };
    // SetUp runs once for the test and not once per row, so the folder and the log are reset here.
    // Otherwise the kept copy or the error of one row would count against the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::Log::ClearLines();
        if (c.file) WriteAll(SaveFile(), *c.file);
        auto a = ArchivesData_SO::Load();
        ASSERT_NE(a, nullptr);
        c.check(*a);
        if (c.error) {
            EXPECT_TRUE(Logged(c.error, engine::LogLevel::Error)) << c.error;
            EXPECT_TRUE(Logged(SaveFile().string(), engine::LogLevel::Error));
        } else {
            EXPECT_FALSE(Logged("", engine::LogLevel::Error));
        }
        // Loading never writes over a file that is there; an unreadable one is also kept aside.
        EXPECT_EQ(ReadAll(SaveFile()), *c.file);
        const auto files = FilesIn(dir);
        ASSERT_EQ(files.size(), c.keepsCopy ? 2u : 1u);
        if (c.keepsCopy) {
            // rfind with position 0 can only match at the very start, which makes it a prefix
            // test.
            EXPECT_EQ(files[1].rfind("Wendry2Archives_unreadable_", 0), 0u) << files[1];
            EXPECT_EQ(ReadAll(dir / files[1]), *c.file);
            // Starting again on the same file keeps the one copy.
            ArchivesData_SO::Load();
            EXPECT_EQ(FilesIn(dir).size(), 2u);
        }
    }
}

TEST_F(ArchiveTest, AFirstStartCreatesTheFileAndClearsStaleTemporaries) {
    // The stale name carries 32 hexadecimal digits between the prefix and ".json.tmp". "notours"
    // sits in the same place without that form and must survive, so cleaning up by prefix and
    // suffix alone would fail here.
    const std::string stale = "Wendry2Archives_0123456789abcdef0123456789abcdef.json.tmp";
    const std::vector<std::string> others = {"Wendry2Archives_notours.json.tmp", "notes.txt"};
    for (const auto& f : others) WriteAll(dir / f, "keep");
    WriteAll(dir / stale, "half a save");
    auto a = ArchivesData_SO::Load();
    EXPECT_TRUE(
        Logged("未找到存档，创建新存档: " + SaveFile().string(), engine::LogLevel::Warning));
    EXPECT_FALSE(fs::exists(dir / stale));
    for (const auto& f : others) EXPECT_TRUE(fs::exists(dir / f)) << f;
    // The created file is the default archive as the game writes it.
    EXPECT_EQ(ReadAll(SaveFile()), kBom + a->ToJson().Dump());
    // Compares with a separately obtained default, so a first start can't hand back an archive
    // that already differs from it.
    EXPECT_EQ(ArchivesData_SO::Default()->ToJson().Dump(), a->ToJson().Dump());
}

TEST_F(ArchiveTest, TheDocumentKeepsItsKeyOrderAndForms) {
    // Constructed directly and not loaded, which is why untouched settings such as vQuality appear
    // as 0.0 in the expected text.
    ArchivesData_SO a;
    a.playerName = "玩家";
    a.gameEnd = {2, 4};
    a.reminiscStudent.TrySet(1, {"Velquin"});
    a.jumpCount.TrySet("Pellard", 3);
    // 0.1f widened to double is about 0.100000001490116. The expected text holds 0.1, so floats
    // must be written in their short form.
    a.vLight = 0.1f;
    ASSERT_TRUE(a.SaveFile());
    const std::string text = ReadAll(SaveFile());
    // Compared as one exact string, so reordering, adding or renaming a key, or changing a
    // number's form, fails here. Such a change alters the save format and needs this text updated
    // with it.
    EXPECT_EQ(
        text,
        kBom +
            R"({"playerName":"玩家","UID":0,"outpost":1,"outpostType":0,"hasArchive":false,)"
            R"("allowCustom":false,"gameType":0,"gameEnd":[2,4],"rescueStudent":[],"comeStudent":[],)"
            R"("deathStudent":[],"reminiscStudent":{"NoLog":false,"DefaultValue":[],"arr":[{"key":1,)"
            R"("value":["Velquin"]}]},"jumpCount":{"NoLog":false,"DefaultValue":0,"arr":[{"key":)"
            R"("Pellard","value":3}]},"showMode":0,"vQuality":0.0,"vFPS":0.0,"vMusic":0.0,)"
            R"("vSound":0.0,"vLight":0.1,"vSensitivity":0.0,"inputMode":0,"difficulty":0,"keyBindings":[],"version":1})");
    // The logged document is the saved one without its byte-order mark, hence the substr past the
    // first three bytes.
    EXPECT_TRUE(Logged(text.substr(kBom.size()), engine::LogLevel::Warning));
    // Read back, it is the same archive.
    auto back = ArchivesData_SO::Load();
    // Comparing the two dumps covers every key that is written, without the test having to list
    // the fields.
    EXPECT_EQ(back->ToJson().Dump(), a.ToJson().Dump());
}

TEST_F(ArchiveTest, ASaveReplacesAReadOnlyFileAndAFailedOneChangesNothing) {
    ArchivesData_SO a;
    a.outpost = 2;
    ASSERT_TRUE(a.SaveFile());
    // On POSIX, replacing a file by rename needs write permission on the folder and not on the old
    // file, so a read-only save doesn't block the next one.
    fs::permissions(SaveFile(), fs::perms::owner_read);
    a.outpost = 3;
    EXPECT_TRUE(a.SaveFile());
    EXPECT_NE(ReadAll(SaveFile()).find("\"outpost\":3"), std::string::npos);
    EXPECT_TRUE(a.PrivSave(true));
    const std::string afterTrue = ReadAll(SaveFile());
    EXPECT_TRUE(a.PrivSave(false));
    EXPECT_EQ(ReadAll(SaveFile()), afterTrue);

    // A folder where the file should be: the rename fails, the temporary goes, memory keeps.
    fs::remove(SaveFile());
    // A regular file can't be renamed over a directory, which forces the failure. The nested
    // folder then shows that the obstacle was not deleted to make room.
    fs::create_directories(SaveFile() / "inside");
    a.outpost = 4;
    EXPECT_FALSE(a.SaveFile());
    EXPECT_TRUE(Logged("文件操作失败: ", engine::LogLevel::Error));
    EXPECT_EQ(a.outpost, 4);
    // The blocking folder is the sole entry left, so the failed save has removed its own
    // temporary.
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"Wendry2Archives.json"});
    EXPECT_TRUE(fs::is_directory(SaveFile() / "inside"));
}

TEST_F(ArchiveTest, TheTenSettingsAreFloatsByName) {
    ArchivesData_SO::InitRef2();
    ArchivesData_SO a;
    // Settings held as whole numbers cut the fraction towards zero, so 2.7 reads back as 2 and
    // -1.9 as -1, not -2. Those held as floats return what was written.
    struct Case {
        const char* name;
        float written;
        float read;
    };
    const Case cases[] = {
        {"ShowMode", 2.7f, 2},
        {"V_Quality", 2.5f, 2.5f},
        {"V_FPS", 3, 3},
        {"V_Music", -12.5f, -12.5f},
        {"V_Sound", -3, -3},
        {"V_Light", 0.03f, 0.03f},
        {"V_Sensitivity", 1.5f, 1.5f},
        {"InputMode", -1.9f, -1},
        {"Difficulty", 2.9f, 2},
        {"GameType", 1, 1},
    };
    for (const auto& c : cases) {
        a.SetItem(c.name, c.written);
        EXPECT_FLOAT_EQ(a.Item(c.name), c.read) << c.name;
    }
    EXPECT_EQ(a.showMode, 2);
    EXPECT_EQ(a.inputMode, -1);
    EXPECT_EQ(a.difficulty, 2);
    EXPECT_FLOAT_EQ(a.vLight, 0.03f);
    // Any other name reads 0 and writes nothing.
    const std::string before = a.ToJson().Dump();
    // Both are names of fields and not of settings: the light is reached as "V_Light", so "vLight"
    // has to be ignored as well.
    a.SetItem("outpost", 9);
    a.SetItem("vLight", 9);
    EXPECT_EQ(a.Item("outpost"), 0);
    EXPECT_EQ(a.ToJson().Dump(), before);
}

// Doubles of the higher layers the settings reach.
class FakeFog : public engine::Component {};
// The constant exists for its initializer, which registers the double under the name "FogVolme"
// during static initialization, before the tests run.
const bool kFakeFog = engine::TypeRegistry::Component<FakeFog>("FogVolme").Done();

// One component stands behind three seams and only records the calls, so a test can check their
// arguments and their number after Apply.
class SettingsServers : public engine::Behaviour,
                        public TouchLayout,
                        public PlayTouchButtons,
                        public MapLight {
public:
    void Awake() override {
        Seam<TouchLayout>::Serve(this);
        Seam<PlayTouchButtons>::Serve(this);
        Seam<MapLight>::Serve(this);
    }
    void SetMode(bool newLayout) override { layouts.push_back(newLayout); }
    void ShowTouchGroup(bool newGroup) override { groups.push_back(newGroup); }
    void SetLightIntensity() override { ++lights; }
    std::vector<bool> layouts, groups;
    int lights = 0;
};

class ApplyTest : public RootFixture {
protected:
    void SetUp() override {
        // Must come first, since the lines below use the save folder and the root node that the
        // base class prepares.
        RootFixture::SetUp();  // with a fresh save folder of its own
        dir = save->path();
        fog = root->node()->AddComponent<FakeFog>();
        servers = engine::Node::Create("Servers")->AddComponent<SettingsServers>();
        engine::AudioServer::Current()->Mixer().Clear();
        audio_manaqer::BuildMixer(engine::AudioServer::Current()->Mixer());
        // Counts the "ApplySetting" events, which lets a test see that each Apply sends exactly
        // one.
        EventManager::Add("ApplySetting", EventKey{this, "t"}, [this] { ++applied; });
        // This is the live archive and not a copy: NewArch is static, yet its changes show through
        // this pointer.
        archive = ArchivesData_SO::playArchive();
    }
    void TearDown() override {
        RootFixture::TearDown();
        engine::AudioServer::Current()->Mixer().Clear();
    }
    // A member, so the render server is constructed before SetUp runs and outlives TearDown.
    engine::RenderServer render{std::make_unique<engine::NullBackend>()};
    fs::path dir;
    FakeFog* fog = nullptr;
    SettingsServers* servers = nullptr;
    ArchivesData_SO* archive = nullptr;
    int applied = 0;
};

TEST_F(ApplyTest, QualityLevelsSetScaleDetailAndFog) {
    struct Case {
        float level;
        float scale;
        int lod;
        bool fog;
    };
    // The rows share one archive and one renderer, so their order matters. The 2.5 row expects
    // 0.5, 260 and false, which are level 5's results; behind another level it would fail.
    const Case cases[] = {{0, 0.5f, 280, true},    {1, 0.75f, 290, true}, {2, 1, 300, true},
                          {3, 1, 300, true},       {4, 0.5f, 270, false}, {5, 0.5f, 260, false},
                          {2.5f, 0.5f, 260, false}};  // not a level: the last one stays
    for (const auto& c : cases) {
        archive->vQuality = c.level;
        archive->Apply(false);
        EXPECT_FLOAT_EQ(render.RenderScale(), c.scale) << c.level;
        EXPECT_EQ(render.ShaderLod(), c.lod) << c.level;
        EXPECT_EQ(fog->enabled(), c.fog) << c.level;
    }
}

TEST_F(ApplyTest, EveryStepReachesItsServiceThenTheEventAndTheSave) {
    const std::vector<int> modes = {0, -1, 1, 3};
    archive->gameType = 1;
    archive->vMusic = -20;
    archive->vSound = -6;
    for (int mode : modes) {
        archive->inputMode = mode;
        archive->Apply(false);
    }
    // The modes 0, -1, 1 and 3 give false, false, true, true: the new layout goes with modes above
    // zero, not just with 1.
    EXPECT_EQ(servers->layouts, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(servers->groups, servers->layouts);
    EXPECT_EQ(servers->lights, 4);
    EXPECT_EQ(applied, 4);
    EXPECT_EQ(GameRoot::NowGameType(), GameRoot::GameType::Normal);
    float music = 0, sound = 0, student = 0;
    ASSERT_TRUE(engine::AudioServer::Current()->Mixer().GetFloat("vMusic", music));
    engine::AudioServer::Current()->Mixer().GetFloat("vSound", sound);
    engine::AudioServer::Current()->Mixer().GetFloat("vStudentSound", student);
    EXPECT_FLOAT_EQ(music, -20);
    EXPECT_FLOAT_EQ(sound, -6);
    // The student channel takes its value from vSound, so -6 appears in both while the music stays
    // at -20.
    EXPECT_FLOAT_EQ(student, -6);

    // Only Apply(true) writes the file.
    fs::remove(dir / "Wendry2Archives.json");
    archive->Apply(false);
    EXPECT_FALSE(fs::exists(dir / "Wendry2Archives.json"));
    archive->Apply(true);
    EXPECT_NE(ReadAll(dir / "Wendry2Archives.json").find("\"gameType\":1"), std::string::npos);
}

TEST_F(ApplyTest, NewArchStartsAFreshRecordAndSavesIt) {
    // Every record is filled beforehand, as an emptied list proves something only if it held an
    // entry.
    archive->rescueStudent = {"Velquin"};
    archive->comeStudent = {"Orsine"};
    archive->deathStudent = {"Vetch"};
    archive->jumpCount.TrySet("Pellard", 2);
    archive->reminiscStudent.TrySet(3, {"Brackle"});
    archive->outpost = 4;
    archive->allowCustom = true;
    ArchivesData_SO::NewArch();
    EXPECT_TRUE(archive->hasArchive);
    EXPECT_TRUE(archive->rescueStudent.empty() && archive->comeStudent.empty() &&
                archive->deathStudent.empty());
    EXPECT_EQ(archive->jumpCount.Count(), 0u);
    // A fresh record isn't an empty dictionary: it holds one list for each of the days 0 to 6,
    // seven in all.
    ASSERT_EQ(archive->reminiscStudent.arr.size(), 7u);
    for (int day = 0; day <= 6; ++day) EXPECT_TRUE(archive->reminiscStudent.TryGet(day).empty());
    // Each day's list is its own.
    archive->reminiscStudent.TryGet(0).push_back("Quillet");
    EXPECT_TRUE(archive->reminiscStudent.TryGet(1).empty());
    EXPECT_EQ(archive->outpost, 4);  // the caller sets the night
    EXPECT_TRUE(archive->allowCustom);
    EXPECT_NE(ReadAll(dir / "Wendry2Archives.json").find("\"hasArchive\":true"), std::string::npos);
}

// A child saves numbered versions as fast as it can and is killed at random moments: the file
// must always read back as one whole version, and the next start clears the orphans.
TEST_F(ArchiveTest, AKilledSaveLeavesAWholeOldOrNewFile) {
    // Every value that is set comes from n, so the parent can rebuild the expected document from
    // the UID alone. For n = 100001 the outpost is 2 and the list has 5 names. The changing list
    // length also changes the file size, which would expose old bytes left behind a shorter save.
    auto versionOf = [](int n) {
        ArchivesData_SO a;
        a.UID = n;
        a.playerName = "v" + std::to_string(n);
        a.outpost = n % 5 + 1;
        a.rescueStudent.assign(static_cast<size_t>(n % 13), "Velquin");
        a.jumpCount.TrySet("Pellard", n);
        return a;
    };
    // The fixed seed repeats the same sequence of delays, though where a kill lands still depends
    // on the scheduler.
    std::mt19937 rng(7);
    // A whole file exists from the start, so every round checks one even when a loaded
    // machine kills the child before its first save.
    versionOf(0).SaveFile();
    int next = 1;
    int checked = 0;
    for (int round = 0; round < 200; ++round) {
        const int first = next;
        // Each round gets its own block of numbers, 1 for the first and 100001 for the second. The
        // last starts at 19900001, well within an int.
        next += 100000;
        pid_t pid = fork();
        if (pid == 0) {
            engine::Log::SetEcho(false);
            // The child has no way out of this loop but the kill, so it never returns into the
            // test framework and never runs the fixture's TearDown on the shared folder.
            for (int n = first;; ++n) {
                versionOf(n).SaveFile();
                // Saving logs the document, so without this the child's stored lines would grow
                // with every version.
                engine::Log::ClearLines();
            }
        }
        // Between 0.2 and 4 milliseconds, so the kills fall at different stages of a save.
        usleep(std::uniform_int_distribution<int>(200, 4000)(rng));
        ::kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is really gone; otherwise it might still be replacing the file
        // while the parent reads it, and dead children would pile up as zombies.
        waitpid(pid, &status, 0);
        ASSERT_TRUE(fs::exists(SaveFile())) << "round " << round;
        std::string text = ReadAll(SaveFile()), error;
        ASSERT_EQ(text.rfind(kBom, 0), 0u);
        engine::Json doc;
        ASSERT_TRUE(engine::Json::Parse(text, doc, error)) << error;
        // The UID tells which version survived. It may come from an earlier round if the child
        // died before finishing a save, which is fine as long as the document matches that version
        // completely.
        const int n = static_cast<int>(doc.find("UID")->asInt());
        EXPECT_EQ(doc.Dump(), versionOf(n).ToJson().Dump());
        ++checked;
    }
    EXPECT_EQ(checked, 200);
    // Cleared so that the check below sees only errors from this Load. The folder listing then
    // proves both that orphaned temporaries are gone and that no unreadable copy was made.
    engine::Log::ClearLines();
    ArchivesData_SO::Load();
    EXPECT_FALSE(Logged("", engine::LogLevel::Error));
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"Wendry2Archives.json"});
}

}  // namespace
