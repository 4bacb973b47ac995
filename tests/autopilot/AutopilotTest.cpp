// The autopilot plays whole nights through the real executable: what each style does and leaves
// alone shows in the trace, and a night played twice is the same night byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../TestFiles.h"
#include "app/CommandLine.h"
#include "engine/core/Json.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a folder of its own, keyed by process id and test name, so parallel runs do not
// share saves or traces. Play runs the executable to its exit and returns the trace text, Lines
// picks out the records of one kind, and the tests judge the night from those records alone.
class AutopilotNight : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("wendry_pilot_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // A whole night in a fresh process and a fresh save (at the same path, which the trace
    // names); the trace's text.
    std::string Play(const std::string& style, const std::string& night, int seed,
                     const std::string& tag, const fs::path& data = {}) {
        // The trace lies beside the save folder, not in it, so wiping the save for the next run
        // leaves earlier traces in place.
        const fs::path save = root / "save", trace = root / ("trace_" + tag + ".jsonl");
        fs::remove_all(save);
        // Written before the command, the shell sets the variable for that one child process; the
        // test's own environment stays as it was.
        const std::string assets = data.empty() ? "" : "WENDRY_ASSETS=" + data.string() + " ";
        const std::string cmd = assets + std::string(WENDRY_BINARY) + " --headless --autopilot " +
                                style + " --night " + night + " --seed " + std::to_string(seed) +
                                " --data-dir " + save.string() + " --trace " + trace.string() +
                                " >/dev/null 2>&1";
        // Not an ASSERT, which cannot be used in a function that returns a value. The child's
        // output is thrown away, so the printed command is what to run by hand after a failure.
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return test_files::ReadAll(trace);
    }

    // Lines that do not parse are skipped silently, so callers must check that they got records at
    // all. Each line that does parse must have a "kind", since the result of find is used
    // unchecked.
    static std::vector<engine::Json> Lines(const std::string& text, const std::string& kind) {
        std::vector<engine::Json> out;
        size_t from = 0;
        while (from < text.size()) {
            size_t to = text.find('\n', from);
            // A last line without a newline runs to the end of the text; from then becomes size +
            // 1 and the loop ends.
            if (to == std::string::npos) to = text.size();
            engine::Json j;
            std::string error;
            if (engine::Json::Parse(text.substr(from, to - from), j, error) &&
                j.find("kind")->asString() == kind)
                out.push_back(j);
            from = to + 1;
        }
        return out;
    }

    fs::path root;
};

TEST(AutopilotFlag, TakesAKnownStyleAndNoScriptBesideIt) {
    CommandLine ok;
    std::string error;
    ASSERT_TRUE(ok.Parse({"--headless", "--autopilot", "passive", "--night", "Basic:1"}, error))
        << error;
    EXPECT_EQ(ok.autopilot, "passive");
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    // The fragments are matched as parts of the error text, so wording around them may change, but
    // the list of styles in the first one must follow the parser's.
    const Case bad[] = {
        {{"--autopilot", "reckless"}, "--autopilot wants one of passive, careful, hider, errand"},
        {{"--autopilot"}, "--autopilot needs a value"},
        {{"--autopilot", "passive", "--script", "s.jsonl"}, "not both"},
    };
    for (const auto& c : bad) {
        // A fresh object for each case, so that no option set by an earlier parse can cause the
        // next refusal.
        CommandLine cl;
        std::string err;
        EXPECT_FALSE(cl.Parse(c.args, err)) << c.fragment;
        EXPECT_NE(err.find(c.fragment), std::string::npos) << err;
    }
}

TEST_F(AutopilotNight, PassiveAndHiderKeepToTheirRoomAndNeverRaiseTheTablet) {
    struct Case {
        const char* style;
        bool hides;
    };
    for (const Case c : {Case{"passive", false}, Case{"hider", true}}) {
        const std::string trace = Play(c.style, "Basic:1", 2, c.style);
        const auto end = Lines(trace, "end");
        // An ASSERT, because end[0] is read on the next line.
        ASSERT_EQ(end.size(), 1u);
        EXPECT_NE(end[0].find("outcome")->asString(), "none");
        std::set<std::string> areas, states;
        for (const engine::Json& s : Lines(trace, "state")) {
            // Checked before the player is looked at, so a raised tablet also fails in a state
            // that has no player.
            for (const engine::Json& w : s.find("windows")->items())
                EXPECT_NE(w.asString(), "MonitoWnd") << c.style << " at " << s.find("t")->asFloat();
            const engine::Json* p = s.find("player");
            if (!p || p->isNull()) continue;
            areas.insert(p->find("area")->asString());
            states.insert(p->find("state")->asString());
        }
        // One distinct area means he was seen and never elsewhere; a trace without a player would
        // give 0 and fail too.
        EXPECT_EQ(areas.size(), 1u) << c.style << " left the room the night put him in";
        // Count on a set is 0 or 1 however many states he hid in, so this asks whether he ever
        // hid.
        EXPECT_EQ(states.count("Hiding"), c.hides ? 1u : 0u) << c.style;
    }
}

TEST_F(AutopilotNight, CarefulWatchesTheWayToHisRoomOnTheTabletAndTakesCover) {
    const std::string trace = Play("careful", "Basic:1", 7, "a");
    std::set<std::string> areas;
    bool watched = false, hid = false;
    for (const engine::Json& s : Lines(trace, "state")) {
        const engine::Json* p = s.find("player");
        if (p->isNull()) continue;
        bool tablet = false;
        for (const engine::Json& w : s.find("windows")->items())
            tablet |= w.asString() == "MonitoWnd";
        const bool hiding = p->find("state")->asString() == "Hiding";
        // Tablet and cover must exclude each other within one state record. The checks for watched
        // and hid after the loop keep this from passing on a night where he did neither.
        EXPECT_FALSE(tablet && hiding) << "the tablet is up in cover at " << s.find("t")->asFloat();
        watched |= tablet;
        hid |= hiding;
        areas.insert(p->find("area")->asString());
    }
    EXPECT_TRUE(watched);
    EXPECT_TRUE(hid);
    EXPECT_EQ(areas.size(), 1u);
}

TEST_F(AutopilotNight, CarefulPlaysOnIntoTheNextNightWithThatNightsRooms) {
    // A won first night goes on into the second; he must find the new night's hiding place.
    const fs::path save = root / "save", trace = root / "trace.jsonl";
    // Built here and not by Play, which has no parameter for --seconds; the longer run is what
    // leaves time for a second night.
    const std::string cmd = std::string(WENDRY_BINARY) +
                            " --headless --autopilot careful --night Basic:1 --seed 7 --seconds 700"
                            " --data-dir " +
                            save.string() + " --trace " + trace.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    int hiddenOnNightTwo = 0;
    for (const engine::Json& s : Lines(test_files::ReadAll(trace), "state")) {
        const engine::Json* night = s.find("night");
        const engine::Json* p = s.find("player");
        // The night is tested for being an object before its day is read. If the run never reaches
        // day 2 the count stays 0, so a lost first night fails the test as well.
        if (night->isObject() && night->find("day")->asInt() == 2 && !p->isNull() &&
            p->find("state")->asString() == "Hiding")
            ++hiddenOnNightTwo;
    }
    EXPECT_GT(hiddenOnNightTwo, 0);
}

TEST_F(AutopilotNight, CarefulWithNowhereToHideLocksHimselfInARoomThroughTheTablet) {
    // The night's start room without its beds and wardrobe.
    const fs::path data = root / "data";
    // The stripping is done on a copy in the test's folder, which Play hands to the child through
    // WENDRY_ASSETS; the shipped data is not touched.
    fs::copy(WENDRY_DATA_DIR, data, fs::copy_options::recursive);
    engine::Json map;
    std::string error;
    ASSERT_TRUE(engine::Json::Parse(test_files::ReadAll(data / "Scenes/PlayMap.json"), map, error));
    // A std::function, so that the lambda can call itself by name. It edits nodes in place and
    // visits the whole tree, taking beds and wardrobes out of each ObjectRoot it meets.
    std::function<void(engine::Json&)> strip = [&](engine::Json& n) {
        engine::Json* kids = n.find("children");
        if (!kids) return;
        if (n.find("name")->asString() == "ObjectRoot") {
            engine::Json kept = engine::Json::Array();
            for (const engine::Json& k : kids->items()) {
                // Objects without a template are kept; dropping them would change more of the room
                // than its hiding places.
                const engine::Json* t = k.find("template");
                if (!t || (t->asString() != "Object/Bed" && t->asString() != "Object/Wardrobe"))
                    kept.push_back(k);
            }
            *kids = kept;
        }
        // Runs after the replacement, so it descends into the children that were kept. Indexing
        // gives references that strip can change.
        for (size_t i = 0; i < kids->size(); ++i) strip((*kids)[i]);
    };
    engine::Json* nodes = map.find("nodes");
    for (size_t i = 0; i < nodes->size(); ++i) strip((*nodes)[i]);
    test_files::WriteAll(data / "Scenes/PlayMap.json", map.Dump());

    const std::string trace = Play("careful", "Basic:1", 7, "a", data);
    const auto states = Lines(trace, "state");
    // Takes the first state at or after t that has a player, relying on the trace being in time
    // order. With states at 12 and 13, an event at 12.4 is judged by the one at 13. Returns an
    // empty string if there is none.
    auto playerArea = [&](float t) {
        for (const engine::Json& s : states)
            if (s.find("t")->asFloat() >= t && !s.find("player")->isNull())
                return s.find("player")->find("area")->asString();
        return std::string();
    };
    int locks = 0;
    for (const engine::Json& e : Lines(trace, "event")) {
        if (e.find("name")->asString() != "DoorLock") continue;
        ++locks;
        EXPECT_EQ(e.find("payload")->asString(), playerArea(e.find("t")->asFloat()))
            << "he locked a room he is not in, at " << e.find("t")->asFloat();
    }
    EXPECT_GT(locks, 0);
    // He gets 30 seconds to move: the area at that time counts as his refuge and must differ from
    // the first one.
    const std::string start = playerArea(0), haven = playerArea(30);
    EXPECT_NE(haven, start) << "he stayed where he cannot hide";
    for (const engine::Json& s : states) {
        if (s.find("t")->asFloat() <= 30 || s.find("player")->isNull()) continue;
        // The area is not compared during a JUMP; in other states after the 30 seconds he must
        // still be in the refuge.
        if (s.find("player")->find("state")->asString() != "JUMP") {
            EXPECT_EQ(s.find("player")->find("area")->asString(), haven);
        }
    }
}

TEST_F(AutopilotNight, ErrandTakesTheHeadsetFromItsTableAndHandsItToTheGirlWhoWantsIt) {
    // On this night a headset lies near the start, and the girl it rescues is in a room nearby.
    const std::string trace = Play("errand", "Extra1:1", 1, "errand");
    const auto end = Lines(trace, "end");
    ASSERT_EQ(end.size(), 1u);
    bool carried = false, handed = false;
    for (const engine::Json& s : Lines(trace, "state")) {
        const engine::Json* p = s.find("player");
        if (p->isNull()) continue;
        bool there = false;
        for (const engine::Json& st : s.find("students")->items())
            there = there || st.find("id")->asString() == "Quillet";
        const engine::Json* item = p->find("item");
        // Once he has been seen with the headset, the first state with neither headset nor girl
        // counts as the hand-over. A state where he has let go of it but she is still listed
        // decides nothing, and the loop reads on.
        if (!item->isNull() && item->asString() == "Headset") {
            carried = true;
            EXPECT_TRUE(there) << "she was gone before he brought it, t=" << s.find("t")->asFloat();
        } else if (carried && !there) {
            handed = true;
            break;
        }
    }
    EXPECT_TRUE(carried) << "he never picked the headset up";
    EXPECT_TRUE(handed) << "he never handed it over";
    // The end record is asked separately, because her leaving the student list does not by itself
    // show that she was rescued.
    std::set<std::string> rescued;
    for (const engine::Json& r : end[0].find("rescued")->items()) rescued.insert(r.asString());
    EXPECT_TRUE(rescued.count("Quillet"));
}

TEST_F(AutopilotNight, TheSameSeedAndStylePlayTheSameNightByteForByte) {
    struct Case {
        const char* style;
        const char* night;
        int seed;
    };
    // A careful night that lasts to dawn, with the tablet, locks and radar; a passive one on
    // the hardest roster; an errand night with the radar, a pick-up and a hand-over.
    const Case cases[] = {
        {"careful", "Basic:1", 7}, {"passive", "Challeng:1", 4}, {"errand", "Extra1:1", 1}};
    for (const Case& c : cases) {
        // Both runs use the same save path and differ just in the trace file's tag.
        const std::string first = Play(c.style, c.night, c.seed, "first");
        const std::string second = Play(c.style, c.night, c.seed, "second");
        // Two runs that wrote nothing would compare equal, so an empty trace has to fail first;
        // the count of more than 60 states does the same for nights that break off early.
        ASSERT_FALSE(first.empty());
        EXPECT_GT(Lines(first, "state").size(), 60u) << c.style << " " << c.night;
        // Compared inside EXPECT_TRUE so that a mismatch prints the case and not two whole traces.
        EXPECT_TRUE(first == second) << c.style << " " << c.night << " seed " << c.seed;
    }
}

}  // namespace
