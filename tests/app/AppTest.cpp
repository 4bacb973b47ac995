/*
 * Checks the flag parser and the input-script reader directly, then whole headless runs made
 * inside the test process. A run test parses its flags into a CommandLine, hands that to
 * HeadlessRunner::Run and judges the result by the return code, the trace file read back line by
 * line and, where it matters, the captured output or the recorded sound. The files a run test
 * writes live in a folder that its fixture makes and removes. Parsing comes first and is asserted,
 * because a run on half-read flags would say nothing about the runner.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/InputScript.h"
#include "engine/core/Json.h"
#include "engine/input/Input.h"
#include "tests/app/TraceLines.h"

namespace fs = std::filesystem;

namespace {

TEST(CommandLine, AcceptsTheHeadlessFlagsAndRejectsBadOnes) {
    CommandLine ok;
    std::string error;
    ASSERT_TRUE(ok.Parse(
        {"--headless", "--seconds", "2.5", "--seed", "9", "--data-dir", "/tmp/x", "--trace", "t"},
        error));
    EXPECT_TRUE(ok.headless);
    // The dereference relies on the ASSERT above, which leaves the test if the flags were refused.
    EXPECT_FLOAT_EQ(*ok.seconds, 2.5f);
    EXPECT_EQ(ok.seed, 9u);
    CommandLine windowed;
    ASSERT_TRUE(windowed.Parse({"--gles", "--seconds", "1"}, error)) << error;
    EXPECT_TRUE(windowed.gles);
    // The list is split at its commas and kept as text, in the order given. Whether such a night
    // exists is not the parser's question: "Basic:9" also parses and is refused by the run.
    CommandLine chained;
    ASSERT_TRUE(chained.Parse({"--headless", "--nights", "Basic:0,Challeng:3"}, error)) << error;
    EXPECT_EQ(chained.nights, (std::vector<std::string>{"Basic:0", "Challeng:3"}));

    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    // The fragments tell which check must speak. "-1" after --seconds has to be read as its value,
    // not as a flag of its own, since the message is about the number. An empty entry is refused
    // in the middle of a --nights list as well as after a trailing comma.
    const Case bad[] = {
        {{"--bogus"}, "unknown flag \"--bogus\""},
        {{"--seconds", "abc"}, "--seconds wants a positive number"},
        {{"--seconds", "-1"}, "--seconds wants a positive number"},
        {{"--frames", "1.5"}, "--frames wants a whole number"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-3"}, "--seed wants a whole number"},
        {{"--seconds", "1", "--frames", "3"}, "not both"},
        {{"--night", "Basic"}, "TYPE:DAY"},
        {{"--headless", "--gles"}, "--headless has no window"},
        {{"--audio-out", "night.wav"}, "records a --headless run"},
        {{"--headless", "--audio-out", "a\n[general]\nb.wav"}, "may not contain a line break"},
        {{"--headless", "--nights", "Basic:1,,Extra1:2"}, "--nights wants TYPE:DAY,TYPE:DAY"},
        {{"--headless", "--nights", "Basic:1,"}, "--nights wants TYPE:DAY,TYPE:DAY"},
        {{"--headless", "--nights", "Basic"}, "--nights wants TYPE:DAY,TYPE:DAY"},
        {{"--nights", "Basic:1"}, "--headless run"},
        {{"--headless", "--nights", "Basic:1", "--night", "Basic:2"}, "drop --night"},
        {{"--headless", "--nights", "Basic:1", "--seconds", "9"}, "drop --night"},
    };
    for (const auto& c : bad) {
        // A new parser for each case: a flag left from the case before, such as --seconds, could
        // set off the "not both" or "drop --night" check and hide the message under test.
        CommandLine cl;
        std::string err;
        EXPECT_FALSE(cl.Parse(c.args, err)) << c.fragment;
        EXPECT_NE(err.find(c.fragment), std::string::npos) << err;
    }
}

TEST(InputScript, ReportsTheFirstBadLineWithItsNumber) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    const Case bad[] = {
        {"{\"at\": 1, \"key\": \"W\", \"down\": true}\n{\"at\": 0.5, \"tap\": \"F\"}",
         "s.jsonl:2: \"at\" goes back in time"},
        {"{\"key\": \"W\", \"down\": true}", "s.jsonl:1: \"at\""},
        {"{\"at\": 1, \"key\": \"Nope\", \"down\": true}", "unknown key \"Nope\""},
        {"{\"at\": 1, \"key\": \"W\"}", "needs \"down\""},
        {"{\"at\": 1, \"move\": [2, 0]}", "each in [-1, 1]"},
        {"{\"at\": 1, \"dance\": true}", "unknown command \"dance\""},
        {"{\"at\": 1, \"tap\": \"F\", \"quit\": true}", "one action per line"},
        {"\n\n{\"at\": 1, ", "s.jsonl:3: not JSON"},
    };
    for (const auto& c : bad) {
        InputScript s;
        std::string err;
        EXPECT_FALSE(s.Parse(c.text, "s.jsonl", err)) << c.text;
        EXPECT_NE(err.find(c.fragment), std::string::npos) << err;
    }
    // A blank line adds no action, while a line with only "at" does: taps, looks and bare times
    // make three here.
    InputScript good;
    std::string err;
    ASSERT_TRUE(good.Parse(
        "{\"at\": 0, \"tap\": \"F\"}\n\n{\"at\": 2, \"look\": [0.5, -1]}\n{\"at\": 3}", "s", err))
        << err;
    EXPECT_EQ(good.actions().size(), 3u);
}

TEST(InputScript, TapPressesForOneFrame) {
    // Input keeps its state in statics shared by the whole process, so keys or sticks left by
    // another test must go first.
    engine::Input::Reset();
    InputScript s;
    std::string err;
    ASSERT_TRUE(s.Parse("{\"at\": 0, \"tap\": \"F\"}\n{\"at\": 0, \"move\": [0, 1]}", "s", err));
    engine::KeyCode f = engine::Input::KeyFromName("F");
    // Apply comes before BeginFrame in both frames: what the script feeds in shows as a key edge
    // or stick value only once the next frame has begun.
    s.Apply(0);
    engine::Input::BeginFrame();
    EXPECT_TRUE(engine::Input::GetKeyDown(f));
    EXPECT_EQ(engine::Input::GetStick(engine::Input::Stick::Move), engine::Vector2(0, 1));
    // No script line is due at 0.1, so the release can only come from the tap itself, one frame
    // after its press.
    s.Apply(0.1f);
    engine::Input::BeginFrame();
    EXPECT_FALSE(engine::Input::GetKey(f));
    EXPECT_TRUE(engine::Input::GetKeyUp(f));
}

// Gives each run test an empty folder for its script, trace, recording and saves. Tests in one
// process use the same path one after another, which works because TearDown removes it with all it
// holds.
class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("wendry_app_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(HeadlessRun, BootsTheGameRootAndTracesEverySecondToTheEnd) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before the run opens it.
    std::ofstream(dir / "script.jsonl")
        << "{\"at\": 0.5, \"tap\": \"F\"}\n{\"at\": 2.5, \"quit\": true}\n";
    CommandLine cl;
    std::string error;
    // The script quits at 2.5, well before the limit of 5 seconds, so the frame count below also
    // shows that the quit ended the run.
    ASSERT_TRUE(cl.Parse(
        {"--headless", "--seconds", "5", "--seed", "4", "--data-dir", dir.string(), "--script",
         (dir / "script.jsonl").string(), "--trace", (dir / "trace.jsonl").string()},
        error));
    EXPECT_EQ(HeadlessRunner::Run(cl), 0);
    auto lines = ReadTraceLines(dir / "trace.jsonl");
    ASSERT_GE(lines.size(), 4u);
    int states = 0;
    bool sawSelect = false, sawError = false;
    for (const auto& l : lines) {
        const std::string kind = l.find("kind")->asString();
        if (kind == "state") {
            ++states;
            sawSelect |= l.find("windowState")->asString() == "Select";
        }
        if (kind == "log" && l.find("level")->asString() == "error") sawError = true;
    }
    EXPECT_EQ(states, 3);    // t = 0, 1, 2 before the quit at 2.5
    EXPECT_TRUE(sawSelect);  // the game root came up with the title's window state
    EXPECT_FALSE(sawError);
    const engine::Json& end = lines.back();
    EXPECT_EQ(end.find("kind")->asString(), "end");
    EXPECT_EQ(end.find("outcome")->asString(), "none");
    EXPECT_EQ(end.find("seed")->asInt(), 4);
    // At sixty frames a second, 2.5 seconds make 150 frames; the bounds leave about ten either way
    // for the frame on which the quit lands. Running on to the limit would give about 300.
    EXPECT_GT(end.find("frames")->asInt(), 140);
    EXPECT_LT(end.find("frames")->asInt(), 160);
}

TEST_F(HeadlessRun, AMalformedScriptStopsBeforeTheFirstFrame) {
    std::ofstream(dir / "bad.jsonl") << "{\"at\": 1, \"jump\": true}\n";
    CommandLine cl;
    std::string error;
    // Parsing succeeds because the flags themselves are well formed; the script's contents are
    // only judged by Run.
    ASSERT_TRUE(cl.Parse({"--headless", "--script", (dir / "bad.jsonl").string(), "--trace",
                          (dir / "trace.jsonl").string()},
                         error));
    EXPECT_EQ(HeadlessRunner::Run(cl), 2);
    // The missing trace shows that the script is read before the trace file is created.
    EXPECT_FALSE(fs::exists(dir / "trace.jsonl"));
}

TEST_F(HeadlessRun, ChainedNightsPlayInTurnThroughTheTitle) {
    // The teaching night is won standing still, and a win goes on to the campaign's next night
    // by itself: the listed night must still follow, from the title.
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(cl.Parse({"--headless", "--nights", "Basic:0,Extra1:2", "--seed", "5", "--data-dir",
                          dir.string(), "--trace", (dir / "trace.jsonl").string()},
                         error))
        << error;
    ::testing::internal::CaptureStdout();
    // The result is checked only after the capture has ended, so a failed run can still print what
    // it said.
    const int rc = HeadlessRunner::Run(cl);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(rc, 0) << out;
    std::vector<engine::Json> nights;
    int gameEnds = 0;
    for (const auto& l : ReadTraceLines(dir / "trace.jsonl")) {
        const std::string kind = l.find("kind")->asString();
        // Night lines and the closing end line go into one list in trace order. Its size therefore
        // tells where the loop stands: 1 means the first night is over and the second has not yet
        // been reported.
        if (kind == "night" || kind == "end") nights.push_back(l);
        // Each way back to the title ends the night that was running.
        if (kind == "event" && l.find("name")->asString() == "GameEnd" && nights.size() == 1)
            ++gameEnds;
    }
    // Two listed nights and the end line. A night that the campaign starts by itself after the win
    // must not add a line of its own.
    ASSERT_EQ(nights.size(), 3u);
    const engine::Json &first = nights[0], &second = nights[1], &end = nights[2];
    EXPECT_EQ(first.find("night")->Dump(), "{\"type\":\"Basic\",\"day\":0}");
    EXPECT_EQ(first.find("outcome")->asString(), "win");
    EXPECT_TRUE(first.find("death")->isNull());
    EXPECT_EQ(first.find("seed")->asInt(), 5);
    EXPECT_EQ(second.find("night")->Dump(), "{\"type\":\"Extra1\",\"day\":2}");
    // Each night of the chain takes the next seed: 5 for the first, 6 for the second. The end line
    // below keeps the 5 given on the command line.
    EXPECT_EQ(second.find("seed")->asInt(), 6);
    // How the second night goes is left open; it only has to be played to a win or a loss.
    EXPECT_NE(second.find("outcome")->asString(), "none");
    EXPECT_GE(gameEnds, 1);
    for (const engine::Json* n : {&first, &second}) {
        // How the night stood as it ended.
        EXPECT_EQ(n->find("outcome")->asString() == "lose", !n->find("death")->isNull());
        EXPECT_TRUE(n->find("power")->isNumber());
        EXPECT_GT(n->find("minutes")->asDouble(), 0);
        EXPECT_TRUE(n->find("rescued")->isArray());
    }
    EXPECT_EQ(end.find("kind")->asString(), "end");
    EXPECT_EQ(end.find("seed")->asInt(), 5);
    // The whole run must count more frames than the two nights together, since the time spent at
    // the title between them belongs to neither.
    EXPECT_GT(end.find("frames")->asInt(),
              first.find("frames")->asInt() + second.find("frames")->asInt());
    // One line a night with the memory so far, for the soak.
    EXPECT_NE(out.find("night 1/2 Basic:0 seed 5: win after "), std::string::npos) << out;
    EXPECT_NE(out.find("night 2/2 Extra1:2 seed 6: "), std::string::npos) << out;
    EXPECT_NE(out.find(" kB\n"), std::string::npos) << out;
}

TEST_F(HeadlessRun, TheCampaignsEndingPlaysOutBeforeTheNextChainedNight) {
    // The last night, emptied and an hour long, is won standing still; its ending's caption plays
    // over the title before the next night may start from there.
    const fs::path data = dir / "data";
    // The night is edited in a copy, so the data that other tests read stays as it is.
    fs::copy(WENDRY_DATA_DIR, data, fs::copy_options::recursive);
    const fs::path last = data / "GameData/Outpost/Basic_5.json";
    engine::Json night;
    std::string error;
    std::stringstream text;
    // The unnamed input stream closes with this statement, before the same path is opened for
    // writing further down.
    text << std::ifstream(last).rdbuf();
    ASSERT_TRUE(engine::Json::Parse(text.str(), night, error)) << error;
    // Hour 17 is the latest start a night definition accepts, which leaves the shortest night. The
    // student count and both lists are emptied together so that nobody is left to end it early.
    night.set("startTime", 17);
    night.set("maxStudentCount", 0);
    night.set("mainStudents", engine::Json::Array());
    night.set("candidateStudents", engine::Json::Array());
    std::ofstream(last) << night.Dump(true);
    ::setenv("WENDRY_ASSETS", data.c_str(), 1);
    CommandLine cl;
    ASSERT_TRUE(cl.Parse({"--headless", "--nights", "Basic:5,Basic:1", "--data-dir",
                          (dir / "save").string(), "--trace", (dir / "trace.jsonl").string()},
                         error));
    ::testing::internal::CaptureStdout();
    const int rc = HeadlessRunner::Run(cl);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ::unsetenv("WENDRY_ASSETS");
    // Asserted only now because a failed ASSERT leaves the test at once: the output capture must
    // have ended, and WENDRY_ASSETS must no longer point later tests at a copy that TearDown
    // deletes.
    ASSERT_EQ(rc, 0) << out;
    std::vector<std::string> nights;
    bool captionShown = false;
    for (const auto& l : ReadTraceLines(dir / "trace.jsonl")) {
        const std::string kind = l.find("kind")->asString();
        if (kind == "night")
            nights.push_back(l.find("night")->Dump() + " " + l.find("outcome")->asString());
        // With one night reported, the state lines seen here lie between the first night's end and
        // the second's, so a caption found among them belongs to the ending.
        if (kind == "state" && nights.size() == 1)
            for (const engine::Json& w : l.find("windows")->items())
                captionShown |= w.asString() == "CaptionWnd";
    }
    ASSERT_EQ(nights.size(), 2u) << out;
    EXPECT_EQ(nights[0], "{\"type\":\"Basic\",\"day\":5} win");
    // rfind from position 0 is a starts-with test: the second night must be the listed one,
    // however it ends.
    EXPECT_EQ(nights[1].rfind("{\"type\":\"Basic\",\"day\":1}", 0), 0u) << nights[1];
    EXPECT_TRUE(captionShown);
}

TEST_F(HeadlessRun, AnUnknownNightInTheChainStopsBeforeTheFirstNight) {
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(cl.Parse({"--headless", "--nights", "Basic:1,Basic:9", "--data-dir", dir.string(),
                          "--trace", (dir / "trace.jsonl").string()},
                         error));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(HeadlessRunner::Run(cl), 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("--nights: night \"Basic:9\": no night of that type and day"),
              std::string::npos)
        << err;
    // Unlike a malformed script, an unknown night leaves a trace behind. Its end line with zero
    // frames shows that the whole list was checked before "Basic:1", itself a good night, could
    // start.
    const auto lines = ReadTraceLines(dir / "trace.jsonl");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().find("kind")->asString(), "end");
    EXPECT_EQ(lines.back().find("frames")->asInt(), 0);
}

}  // namespace

// Sound level over [from, to) seconds of a recording, both channels together.
float Rms(const fs::path& wav, float from, float to) {
    // libsndfile wants the info zeroed before a file is opened for reading. The result is -1 when
    // the file cannot be opened or the span holds no samples, which is below any real level and so
    // fails the check that the music is heard.
    SF_INFO info{};
    SNDFILE* f = sf_open(wav.c_str(), SFM_READ, &info);
    if (!f) return -1;
    std::vector<float> samples(static_cast<size_t>(info.frames) * info.channels);
    sf_readf_float(f, samples.data(), info.frames);
    sf_close(f);
    // Samples of the channels alternate, so a time becomes a whole frame first and is then
    // multiplied by the channel count. At 48000 Hz in stereo, for example, second 1 starts at
    // sample 96000. The end is cut to what was recorded.
    const size_t a = static_cast<size_t>(from * info.samplerate) * info.channels,
                 b = std::min(samples.size(),
                              static_cast<size_t>(to * info.samplerate) * info.channels);
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += samples[i] * samples[i];
    return b > a ? static_cast<float>(std::sqrt(sum / (b - a))) : -1;
}

TEST_F(HeadlessRun, ANightIsHeardAndTheTraceNamesWhatPlayed) {
    // Walk for three seconds, then stand: the night's music plays throughout.
    std::ofstream(dir / "walk.jsonl") << "{\"at\": 0.5, \"move\": [0, 1]}\n"
                                         "{\"at\": 3.5, \"move\": [0, 0]}\n";
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(
        cl.Parse({"--headless", "--night", "Basic:1", "--seconds", "6", "--data-dir", dir.string(),
                  "--script", (dir / "walk.jsonl").string(), "--trace",
                  (dir / "trace.jsonl").string(), "--audio-out", (dir / "night.wav").string()},
                 error))
        << error;
    ASSERT_EQ(HeadlessRunner::Run(cl), 0);
    std::vector<std::string> played;
    for (const auto& l : ReadTraceLines(dir / "trace.jsonl"))
        if (const engine::Json* sounds = l.find("sounds"))
            for (const engine::Json& s : sounds->items()) played.push_back(s.asString());
    // The names come from the trace, the levels below from the recording, so a sound that is named
    // but silent, or heard but unnamed, fails one of the two. A single BGM entry means the music
    // was started once and not again.
    EXPECT_NE(std::find(played.begin(), played.end(), "FootStep_01"), played.end());
    EXPECT_EQ(std::count_if(played.begin(), played.end(),
                            [](const std::string& s) { return s.rfind("BGM", 0) == 0; }),
              1);
    // Both spans keep clear of the changes: the walk lasts from 0.5 to 3.5 and the run ends at 6,
    // so neither starting, stopping nor fading steps at the edges blur the comparison.
    const float walking = Rms(dir / "night.wav", 1, 3.4f),
                standing = Rms(dir / "night.wav", 4, 5.8f);
    EXPECT_GT(standing, 0.001f) << "the music is heard";
    EXPECT_GT(walking, 2 * standing) << "and the steps over it";
}
