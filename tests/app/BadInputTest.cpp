// Broken data files, scripts and flags, each run through the real executable on a copy of the
// game's data: the run either works or stops with exit 2 and a message naming the file and key.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "../TestFiles.h"
#include "engine/core/Json.h"
#include "engine/ui/Sprite.h"

namespace fs = std::filesystem;

namespace {

using test_files::ReadAll;
using test_files::WriteAll;

struct Child {
    // The raw status from waitpid, to be read only through the W macros.
    int status = 0;
    std::string output;  // stdout and stderr together
    // False for a child killed by a signal, so a crash can never pass for an orderly exit with the
    // expected code.
    bool Exited(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
};

// Runs the real executable as a child process, since a crash or an exit there must not take the
// test program down. Everything a test makes sits under root: the data copy, the saves, the
// captured output and any scripts or traces.
class BadInput : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep both parallel programs and the tests within one
        // program apart.
        root = fs::temp_directory_path() /
               ("wendry_bad_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by a killed test program may already bear
        // this name.
        fs::remove_all(root);
        fs::create_directories(root / "save");
    }
    void TearDown() override { fs::remove_all(root); }

    // A fresh copy of the game's data, so each case breaks one file of an otherwise good set.
    fs::path FreshData() {
        fs::path data = root / "data";
        // The old copy has to go first: a recursive copy without an overwrite option fails on
        // files that already exist, and a folder put in place of a file by the last case would
        // otherwise stay.
        fs::remove_all(data);
        fs::copy(WENDRY_DATA_DIR, data, fs::copy_options::recursive);
        return data;
    }

    // Runs wendry2 on `data`; with `sig` the child gets it once `ready` holds.
    Child Run(const fs::path& data, std::vector<std::string> args, int sig = 0,
              const std::function<bool()>& ready = nullptr) {
        const fs::path out = root / "out.txt";
        pid_t pid = fork();
        // In the child, stdout is reopened on the file and stderr then made a duplicate of it, so
        // both share one file position and neither overwrites the other. Failures leave through
        // _exit, which skips the exit handlers and buffered output inherited from the test
        // program. Codes 98 and 99 are ones no test expects, so a failed start is not mistaken for
        // a refusal.
        if (pid == 0) {
            setenv("WENDRY_ASSETS", data.c_str(), 1);
            FILE* f = std::freopen(out.c_str(), "w", stdout);
            if (!f || dup2(fileno(stdout), 2) < 0) _exit(99);
            // execv wants writable pointers and a closing null. The pointers lead into args, which
            // this function holds by value and which stays untouched until the call.
            std::vector<char*> argv{const_cast<char*>(WENDRY_BINARY)};
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(WENDRY_BINARY, argv.data());
            _exit(98);
        }
        // Polls every 10 ms, at most 2000 times, so about 20 seconds. The signal is sent even if
        // ready never held, which keeps a stuck child from blocking the test at this point. A
        // caller passing a signal must pass ready too, because calling an empty std::function
        // throws.
        if (sig) {
            for (int i = 0; i < 2000 && !ready(); ++i) usleep(10000);
            kill(pid, sig);
        }
        Child c;
        // Blocks until the child has ended; only then is its output file complete.
        waitpid(pid, &c.status, 0);
        c.output = ReadAll(out);
        return c;
    }

    fs::path root;
};

// One broken file per case: how it is broken, the flags of the run, and what the message names.
struct FileCase {
    // Shown with each failure, as the cases share one loop.
    const char* name;
    const char* file;  // under data/
    std::function<void(const fs::path& file)> breakIt;
    // Added after the flags common to all cases; they decide whether the broken file is read at
    // all.
    std::vector<std::string> args;
    // All of these must appear in the output, in any order.
    std::vector<std::string> expect;
};

// Changes the first match only. The search text must be there, or the file would stay good and the
// case would test nothing. The ASSERT leaves just this lambda, so the failure is recorded and the
// caller goes on.
std::function<void(const fs::path&)> Replace(std::string from, std::string to) {
    return [from, to](const fs::path& p) {
        std::string text = ReadAll(p);
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << p << " has no " << from;
        WriteAll(p, text.replace(at, from.size(), to));
    };
}
// Cuts the file off after the given number of bytes; a file that is already shorter stays whole.
std::function<void(const fs::path&)> Truncate(size_t bytes) {
    return [bytes](const fs::path& p) { WriteAll(p, ReadAll(p).substr(0, bytes)); };
}
std::function<void(const fs::path&)> Contents(std::string text) {
    return [text](const fs::path& p) { WriteAll(p, text); };
}
// Puts a folder under the file's own name, so the path exists but has no contents to read.
std::function<void(const fs::path&)> FolderInstead() {
    return [](const fs::path& p) {
        fs::remove(p);
        fs::create_directories(p);
    };
}

// A night run reads the map and the night's definition, and a title run needs neither, so each
// case picks the one that reaches its file. The limit of two seconds also ends a run that accepts
// a broken file, which then shows as a wrong exit code.
const std::vector<std::string> kNight = {"--night", "Basic:1", "--seconds", "2"};
const std::vector<std::string> kTitle = {"--seconds", "2"};

TEST_F(BadInput, EveryBrokenFileStopsTheRunNamingTheFileAndTheKey) {
    // The large numbers are chosen to fail at different stages. 1e400 is beyond a double and
    // overflows while the text is parsed; 1e40 and 1e20 are good doubles but fit no int; 1e300 is
    // a good double but too large for a float; 1e9 fits them all and fails only the key's own
    // range. Where a key is renamed or added, the result is still valid JSON: putting an empty
    // list and "extra" after "nodes" hands the old node list to an unknown key.
    const FileCase cases[] = {
        // The map scene.
        {"map truncated", "Scenes/PlayMap.json", Truncate(300), kNight, {"PlayMap.json", "line"}},
        {"map empty",
         "Scenes/PlayMap.json",
         Contents(""),
         kNight,
         {"PlayMap.json", "end of input"}},
        {"map number beyond double",
         "Scenes/PlayMap.json",
         Replace("\"agentRadius\": 0.3", "\"agentRadius\": 1e400"),
         kNight,
         {"PlayMap.json", "agentRadius", "overflow"}},
        {"map number beyond its range",
         "Scenes/PlayMap.json",
         Replace("\"agentRadius\": 0.3", "\"agentRadius\": 1e9"),
         kNight,
         {"PlayMap.json", "agentRadius", "between 0 and 10"}},
        {"map negative infinity",
         "Scenes/PlayMap.json",
         Replace("\"cellSize\": 0.2", "\"cellSize\": -1e400"),
         kNight,
         {"PlayMap.json", "cellSize", "overflow"}},
        {"map is a folder", "Scenes/PlayMap.json", FolderInstead(), kNight, {"PlayMap.json"}},
        {"map without a night",
         "Scenes/PlayMap.json",
         Contents("{\"nodes\": []}"),
         kNight,
         {"PlayMap.json", "no player"}},
        {"map unknown key",
         "Scenes/PlayMap.json",
         Replace("\"nodes\"", "\"nodes\": [], \"extra\""),
         kNight,
         {"PlayMap.json", "\"extra\"", "unknown key"}},
        // A night definition.
        {"game root scene without a root, for a night",
         "Scenes/GameRoot.json",
         Contents("{\"nodes\": [{\"name\": \"X\"}]}"),
         kNight,
         {"GameRoot.json", "no GameRoot"}},
        {"game root scene without a root, for the title",
         "Scenes/GameRoot.json",
         Contents("{\"nodes\": []}"),
         kTitle,
         {"GameRoot.json", "no GameRoot"}},
        {"night start hour past the win",
         "GameData/Outpost/Basic_1.json",
         Replace("\"startTime\": 12", "\"startTime\": 99"),
         kNight,
         {"Basic_1.json", "startTime", "between 0 and 17"}},
        {"night power beyond an int",
         "GameData/Outpost/Basic_1.json",
         Replace("\"startPower\": 24000", "\"startPower\": 1e40"),
         kNight,
         {"Basic_1.json", "startPower", "out of range"}},
        {"night count beyond an int",
         "GameData/Outpost/Basic_1.json",
         Replace("\"maxStudentCount\": 3", "\"maxStudentCount\": 1e20"),
         kNight,
         {"Basic_1.json", "maxStudentCount", "out of range"}},
        {"night number beyond double",
         "GameData/Outpost/Basic_1.json",
         Replace("\"startTime\": 12", "\"startTime\": 1e400"),
         kNight,
         {"Basic_1.json", "startTime", "overflow"}},
        {"night NaN",
         "GameData/Outpost/Basic_1.json",
         Replace("\"startTime\": 12", "\"startTime\": NaN"),
         kNight,
         {"Basic_1.json", "startTime", "line "}},
        {"night wrong type",
         "GameData/Outpost/Basic_1.json",
         Replace("\"startTime\": 12", "\"startTime\": \"noon\""),
         kNight,
         {"Basic_1.json", "startTime", "whole number"}},
        {"night fraction for a whole number",
         "GameData/Outpost/Basic_1.json",
         Replace("\"startTime\": 12", "\"startTime\": 12.5"),
         kNight,
         {"Basic_1.json", "startTime", "whole number"}},
        {"night unknown key",
         "GameData/Outpost/Basic_1.json",
         Replace("\"startTime\"", "\"startTim\""),
         kNight,
         {"Basic_1.json", "startTim", "unknown"}},
        {"night truncated",
         "GameData/Outpost/Basic_1.json",
         Truncate(40),
         kNight,
         {"Basic_1.json", "line "}},
        {"night is a folder",
         "GameData/Outpost/Basic_1.json",
         FolderInstead(),
         kNight,
         {"Basic_1.json", "is a folder"}},
        // The default archive.
        {"archive number beyond double",
         "GameData/Archive_Default.json",
         Replace("\"difficulty\": 0", "\"difficulty\": 1e400"),
         kTitle,
         {"Archive_Default.json", "difficulty", "overflow"}},
        {"archive wrong type",
         "GameData/Archive_Default.json",
         Replace("\"vQuality\": 2", "\"vQuality\": \"high\""),
         kTitle,
         {"Archive_Default.json", "vQuality", "expected a number"}},
        {"archive float beyond float",
         "GameData/Archive_Default.json",
         Replace("\"vQuality\": 2", "\"vQuality\": 1e300"),
         kTitle,
         {"Archive_Default.json", "vQuality", "too large"}},
        // The key bindings, read through the game root's included template.
        {"binding key typo",
         "GameData/InputManager.json",
         Replace("\"MainValue\": \"F\", ", "\"MainValue\": \"FF\","),
         kTitle,
         {"InputManager.json", "MainValue", "\"FF\""}},
        {"binding key code out of range",
         "GameData/InputManager.json",
         Replace("\"MainValue\": \"F\", ", "\"MainValue\": 1e20,"),
         kTitle,
         {"InputManager.json", "MainValue", "out of range"}},
        // A template the map includes.
        {"template includes itself",
         "Object/Door.json",
         Contents("{\"template\": \"Object/Door\"}"),
         kNight,
         {"Door.json", "template", "includes itself"}},
        {"template unknown component",
         "Object/Door.json",
         Replace("\"BoxCollider\"", "\"BoxColider\""),
         kNight,
         {"Door.json", "type", "BoxColider"}},
        {"template byte-order mark and huge number",
         "Object/Door.json",
         Replace("{", "\xEF\xBB\xBF{\"position\": [1e400, 0, 0], "),
         kNight,
         {"Door.json", "position", "overflow"}},
        // A furniture data asset.
        {"furniture data wrong type",
         "Object/Data/FD_Door.json",
         Replace("\"audioRange\": 8", "\"audioRange\": \"far\""),
         kNight,
         {"FD_Door.json", "audioRange", "expected a number"}},
        {"furniture data truncated",
         "Object/Data/FD_Door.json",
         Truncate(50),
         kNight,
         {"FD_Door.json", "line"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an unbroken copy, so its message can only come from the one file
        // it changes.
        const fs::path data = FreshData();
        c.breakIt(data / c.file);
        std::vector<std::string> args = {"--headless", "--data-dir", (root / "save").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Child run = Run(data, args);
        // EXPECT rather than ASSERT, so one failing case does not hide the ones after it.
        EXPECT_TRUE(run.Exited(2)) << "status " << run.status << "\n" << run.output;
        // The program's own prefix shows that the stop was reported by wendry2 and not by a
        // library or the system.
        EXPECT_NE(run.output.find("wendry2: "), std::string::npos) << run.output;
        for (const auto& e : c.expect)
            EXPECT_NE(run.output.find(e), std::string::npos) << e << " in\n" << run.output;
    }
}

TEST_F(BadInput, AByteOrderMarkIsAcceptedAndTheNightRuns) {
    const fs::path data = FreshData();
    const fs::path map = data / "Scenes/PlayMap.json";
    // ReadAll returns the whole text before WriteAll opens the same path and empties it.
    WriteAll(map, "\xEF\xBB\xBF" + ReadAll(map));
    const fs::path trace = root / "t.jsonl";
    const Child run = Run(data, {"--headless", "--data-dir", (root / "save").string(), "--night",
                                 "Basic:1", "--seconds", "2", "--trace", trace.string()});
    EXPECT_TRUE(run.Exited(0)) << run.output;
    // The exit code alone would not show that the map was used; a player in the trace means that
    // the night was really built from it.
    EXPECT_NE(ReadAll(trace).find("\"player\":{"), std::string::npos);
}

TEST_F(BadInput, BadScriptsAndFlagsStopBeforeTheFirstFrame) {
    // One copy serves all cases, because only scripts and flags are bad here.
    const fs::path data = FreshData();
    // 1e400 fails as a number, while 1e30 is a number a double can hold and fails only as a time.
    WriteAll(root / "huge.jsonl", "{\"at\": 1e400, \"tap\": \"F\"}\n");
    WriteAll(root / "late.jsonl", "{\"at\": 1e30, \"tap\": \"F\"}\n");
    WriteAll(root / "half.jsonl", "{\"at\": 1, \"tap\": \"F\"}\n{\"at\": 2, \"ta");
    fs::create_directories(root / "folder.jsonl");
    WriteAll(root / "afile", "x");
    const std::string save = (root / "save").string();
    struct Case {
        std::vector<std::string> args;
        int code;
        std::vector<std::string> expect;
    };
    // 9223372036854775807 is the largest signed 64-bit value and must pass; one more must be
    // refused, not wrapped or clamped. Exponents and hexadecimal are no whole numbers to --seed.
    // For --data-dir, a plain file and a path under /proc, where no folder can be made, are
    // refused, while missing folders are created.
    const Case cases[] = {
        {{"--script", (root / "huge.jsonl").string()}, 2, {"huge.jsonl:1", "overflow"}},
        {{"--script", (root / "late.jsonl").string()}, 2, {"late.jsonl:1", "beyond any night"}},
        {{"--script", (root / "half.jsonl").string()}, 2, {"half.jsonl:2", "not JSON"}},
        {{"--script", (root / "folder.jsonl").string()}, 2, {"folder.jsonl", "is a folder"}},
        {{"--seed", "1e5"}, 2, {"--seed wants a whole number"}},
        {{"--seed", "0x10"}, 2, {"--seed wants a whole number"}},
        {{"--seed", "9223372036854775808"}, 2, {"--seed wants a whole number"}},
        {{"--seed", "9223372036854775807"}, 0, {}},
        {{"--frames", "1e30"}, 2, {"--frames wants a whole number"}},
        {{"--seconds", "1e30"}, 2, {"--seconds wants a positive number"}},
        {{"--seconds", "nan"}, 2, {"--seconds wants a positive number"}},
        {{"--data-dir", (root / "afile").string()}, 2, {"afile", "is a file"}},
        {{"--data-dir", "/proc/wendry2"}, 2, {"/proc/wendry2", "cannot be"}},
        {{"--data-dir", (root / "new/deeper").string()}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        std::vector<std::string> args = {"--headless", "--frames", "3"};
        // The cases for --data-dir bring their own folder and must not meet a second one.
        if (c.args[0] != "--data-dir") args.insert(args.end(), {"--data-dir", save});
        // The common --frames 3 has to go here: together with --seconds it would be refused as
        // "not both", and given twice it would blur which value was judged. The saves folder goes
        // with it, as these cases are all refused for their flags.
        if (c.args[0] == "--frames" || c.args[0] == "--seconds") args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Child run = Run(data, args);
        EXPECT_TRUE(run.Exited(c.code)) << "status " << run.status << "\n" << run.output;
        for (const auto& e : c.expect)
            EXPECT_NE(run.output.find(e), std::string::npos) << e << " in\n" << run.output;
    }
    // Checked after the loop: the last case had to create both missing levels, "new" and "deeper".
    EXPECT_TRUE(fs::is_directory(root / "new/deeper"));
}

TEST_F(BadInput, AFullDiskFailsTheRun) {
    // On Linux /dev/full opens normally and then fails each write as if the disk had no room, so
    // the run can only notice while writing the trace, not when opening it.
    const Child run = Run(FreshData(), {"--headless", "--seconds", "30", "--data-dir",
                                        (root / "save").string(), "--trace", "/dev/full"});
    EXPECT_TRUE(run.Exited(2)) << run.status << "\n" << run.output;
    EXPECT_NE(run.output.find("--trace /dev/full: cannot be written"), std::string::npos)
        << run.output;
}

TEST_F(BadInput, AStopSignalFinishesTheTraceWithAnEndLine) {
    const fs::path data = FreshData();
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        const fs::path trace = root / "t.jsonl";
        // A trace left from the first signal already holds the hour that ready looks for, so the
        // second child would be signalled before its night began. While the file is missing,
        // ReadAll gives an empty string and the wait goes on.
        fs::remove(trace);
        // Long enough that the signal always lands mid-run, once the night has begun.
        const Child run =
            Run(data,
                {"--headless", "--night", "Basic:1", "--seconds", "100000", "--data-dir",
                 (root / "save").string(), "--trace", trace.string()},
                sig, [&] { return ReadAll(trace).find("\"hour24\":12") != std::string::npos; });
        // Having closed its trace, the run must still die of the signal itself instead of exiting
        // with a code, so that a calling shell or script sees the interruption.
        EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == sig) << run.status;
        std::istringstream lines(ReadAll(trace));
        std::string line, last, err;
        int count = 0;
        // Each line has to parse by itself: a signal that cut a write short would leave half an
        // object behind.
        while (std::getline(lines, line)) {
            engine::Json j;
            EXPECT_TRUE(engine::Json::Parse(line, j, err)) << line;
            last = line;
            ++count;
        }
        // More than the end line alone, so what was traced before the signal has survived.
        EXPECT_GT(count, 1);
        EXPECT_NE(last.find("\"kind\":\"end\""), std::string::npos) << last;
        EXPECT_NE(last.find("\"outcome\":\"none\""), std::string::npos) << last;
    }
}

TEST_F(BadInput, ABrokenOrHugePictureIsRefusedWithItsFileName) {
    // A PNG header claiming 16384 x 16384: refused from the header, before any pixel is made.
    const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0,
                                    13,   'I', 'H', 'D', 'R',  0,    0,    0x40, 0, 0, 0,
                                    0x40, 0,   8,   6,   0,    0,    0,    0,    0, 0, 0};
    // The length is given explicitly because the header contains zero bytes, at which a plain C
    // string would end.
    WriteAll(root / "huge.png", std::string(reinterpret_cast<const char*>(header), sizeof header));
    WriteAll(root / "broken.png", "not a picture");
    // Another format's header under a .png name, which once crashed the decoder.
    WriteAll(root / "pnm.png", "P5656\n556\n5655" + std::string(40, 'X'));
    // A chunk that claims 2 GB in a file of a few bytes: the decoder would reserve it all.
    std::string chunk(reinterpret_cast<const char*>(header), sizeof header);
    // The count of 12 again keeps the zero bytes: four of length, four of chunk name and four of
    // data.
    chunk += std::string("\x80\x00\x00\x00IDAT\x78\xda\x00\x00", 12);
    WriteAll(root / "chunk.png", chunk);
    // A file past the cap could unpack to gigabytes; it is refused before decoding.
    WriteAll(root / "big.png", std::string(reinterpret_cast<const char*>(header), 8) +
                                   std::string(engine::ui::Sprite::kMaxFileBytes, 'x'));
    struct Case {
        const char* file;
        const char* fragment;
    };
    // big.png holds eight bytes more than the cap, just enough to be refused for its size.
    // missing.png is never written, and gets the same "cannot read" as a file that is there but is
    // no picture.
    for (const Case c :
         {Case{"huge.png", "16384x16384"}, Case{"broken.png", "cannot read"},
          Case{"pnm.png", "not a PNG"}, Case{"chunk.png", "past the end"},
          Case{"big.png", "at most 524288 bytes"}, Case{"missing.png", "cannot read"}}) {
        std::string error;
        // A refusal is a null result together with a message that holds both the file name and the
        // reason.
        EXPECT_EQ(engine::ui::Sprite::LoadPng((root / c.file).string(), error), nullptr);
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

}  // namespace

TEST(JsonReader, RefusesWhatWouldHurtTheCodeReadingIt) {
    struct Case {
        std::string text;
        const char* fragment;
    };
    // The deep nesting must end in an error instead of using up the stack. In the second case the
    // number fills columns 20 to 25, so column 26 is where the reader stands just after it; "b[2]"
    // is the third element counted from zero, under the innermost key only.
    const Case bad[] = {
        {std::string(100000, '['), "nested deeper than 512"},
        {"{\"a\": {\"b\": [1, 2, -1e400]}}", "line 1, column 26, key \"b[2]\": number overflow"},
        {"{\"a\": 1,\n \"b\": tru}", "line 2, column"},
        {"", "end of input"},
    };
    for (const auto& c : bad) {
        engine::Json j;
        std::string error;
        // Only the first 40 characters go into a failure message, as one case is 100000 brackets
        // long.
        EXPECT_FALSE(engine::Json::Parse(c.text, j, error)) << c.text.substr(0, 40);
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
    // Beyond the signed range a number keeps its size instead of wrapping negative.
    engine::Json big;
    // The text below is 2^64 - 1, about 1.8447e19, which no signed 64-bit integer can hold.
    // asDouble keeps its size, while asInt stops at the largest value, 9223372036854775807.
    std::string error;
    ASSERT_TRUE(engine::Json::Parse("18446744073709551615", big, error));
    EXPECT_GT(big.asDouble(), 1.8e19);
    EXPECT_EQ(big.asInt(), std::numeric_limits<std::int64_t>::max());
}
