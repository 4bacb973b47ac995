/*
 * Checks the three steps from played nights to a table of results: running many processes at once,
 * reading the figures from the last line of a trace, and summing the runs into Markdown rows. Each
 * step is tested apart from the others. The table gets runs built in memory and the farm gets
 * small shell commands, so no night is played here.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/playfig/NightFarm.h"
#include "tools/playfig/NightRun.h"
#include "tools/playfig/PlayTable.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so a missing log or trace shows up as a
// failed comparison in the caller.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(NightRun, ReadsTheFiguresOfTheEndLine) {
    NightRun run;
    std::string error;
    ASSERT_TRUE(run.ReadEnd(ReadAll(WENDRY_TEST_DIR "/lost_night.jsonl"), error)) << error;
    EXPECT_EQ(run.outcome, "lose");
    EXPECT_EQ(run.death, "Jump");
    EXPECT_DOUBLE_EQ(run.power, 20390);
    EXPECT_DOUBLE_EQ(run.minutes, 108.6);
    EXPECT_EQ(run.rescued, (std::vector<std::string>{"Orsine", "Quillet"}));

    // A won night, without a closing line break: nobody died.
    ASSERT_TRUE(
        run.ReadEnd("{\"kind\":\"end\",\"outcome\":\"win\",\"death\":null,\"power\":5,"
                    "\"minutes\":360,\"rescued\":[]}",
                    error))
        << error;
    // The same run still held "Jump" and two names from the first trace, so these lines also check
    // that a second read replaces the old figures. A null death becomes the empty string.
    EXPECT_EQ(run.death, "");
    EXPECT_TRUE(run.rescued.empty());
}

TEST(NightRun, RefusesATraceWithoutFullFigures) {
    const std::string state = "{\"t\":1,\"kind\":\"state\"}\n";
    struct Case {
        std::string trace;
        const char* fragment;
    };
    // The cases go from no line at all, through a line cut off midway and a last line of another
    // kind, to an end line with a figure missing or of the wrong type. For the last two the error
    // has to name the field.
    const Case bad[] = {
        {"", "does not close with a JSON line"},
        {state + "{\"t\":2,\"kind\":\"end\",\"outc", "does not close with a JSON line"},
        {state, "no end line"},
        // An end line from before the figures were written.
        {state + "{\"kind\":\"end\",\"outcome\":\"lose\",\"frames\":3,\"seed\":1}\n", "\"death\""},
        {state + "{\"kind\":\"end\",\"outcome\":\"lose\",\"death\":null,\"power\":\"x\","
                 "\"minutes\":1,\"rescued\":[]}\n",
         "\"power\""},
    };
    for (const Case& c : bad) {
        NightRun run;
        std::string error;
        EXPECT_FALSE(run.ReadEnd(c.trace, error)) << c.trace;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

// The style is the same for every run, so the rows of the table differ by night alone.
NightRun Played(const std::string& night, const std::string& outcome, const std::string& death,
                double power, double minutes, std::vector<std::string> rescued = {}) {
    NightRun r;
    r.style = "careful";
    r.night = night;
    r.outcome = outcome;
    r.death = death;
    r.power = power;
    r.minutes = minutes;
    r.rescued = std::move(rescued);
    return r;
}

TEST(PlayTable, CountsEachNightAndEachKind) {
    PlayTable table;
    table.Add(Played("Basic:1", "win", "", 900, 360, {"Orsine"}));
    table.Add(Played("Basic:1", "lose", "Jump", 300, 100, {"Orsine", "Vetch"}));
    table.Add(Played("Basic:1", "lose", "Crazy", 200, 50));
    table.Add(Played("Basic:1", "none", "", 100, 20));
    table.Add(Played("Basic:2", "lose", "Assassin", 0, 200));
    // A failure is listed under the table but is not a run: Basic:2 still counts one.
    table.AddFailure("careful Basic:2 seed 2: exit 2: broken");
    // Orsine is given twice and counts once, hence "2 of 3" below. The kind's row takes its
    // medians over all five runs, not from the two rows above it: powers 0, 100, 200, 300, 900
    // give 200, and deaths after 50, 100 and 200 minutes give 100. The won and the cut-short run
    // add no minutes.
    const std::string md = table.Markdown({"Orsine", "Vetch", "Lumbrel", "Orsine"});
    // Four runs of Basic:1: one win, a death of each of two kinds and one cut short; three
    // rescues of two students; the power's median between 200 and 300; deaths after 50 and 100.
    EXPECT_NE(md.find("| careful | Basic:1 | 4 | 1 (25%) | 1 | 0 | 1 | 1 | 3 | Orsine, Vetch | "
                      "250 | 75 min |\n"),
              std::string::npos)
        << md;
    EXPECT_NE(md.find("| careful | Basic:2 | 1 | 0 (0%) | 0 | 1 | 0 | 0 | 0 | - | 0 | 200 min |"),
              std::string::npos)
        << md;
    // Both nights in the kind's row.
    EXPECT_NE(md.find("| careful | Basic | 5 | 1 (20%) | 1 | 1 | 1 | 1 | 3 | Orsine, Vetch | "
                      "200 | 100 min |"),
              std::string::npos)
        << md;
    EXPECT_NE(md.find("rescued in some run: 2 of 3; never rescued: Lumbrel."), std::string::npos)
        << md;
    EXPECT_NE(md.find("no figures: 1\n- careful Basic:2 seed 2: exit 2: broken"), std::string::npos)
        << md;
}

TEST(NightFarm, GivesEachJobItsExitCodeAndItsOwnLog) {
    // The process id keeps test processes running side by side out of each other's logs.
    const fs::path dir = fs::temp_directory_path() / ("playfig_farm_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto log = [&](int i) { return (dir / (std::to_string(i) + ".log")).string(); };
    const std::vector<NightFarm::Job> jobs = {
        {{"/bin/sh", "-c", "echo out; echo err >&2; exit 3"}, log(0)},
        {{"/bin/sh", "-c", "kill -9 $$"}, log(1)},
        {{"/nonexistent/wendry2"}, log(2)},
        {{"/bin/sh", "-c", "exit 0"}, log(3)},
    };
    // More processes than jobs asked for, and more than the farm allows.
    const std::vector<int> codes = NightFarm::Run(jobs, 99);
    // Codes come back in the order of the jobs, whichever ends first. As in a shell, a process
    // killed by signal 9 gives 128 + 9 and a program that cannot be started gives 127.
    EXPECT_EQ(codes, (std::vector<int>{3, 128 + 9, 127, 0}));
    // Both output streams of a job go to its one log.
    EXPECT_EQ(ReadAll(log(0)), "out\nerr\n");
    fs::remove_all(dir);
}

}  // namespace
