// playfig: plays every night of every kind over many seeds with each autopilot style, each run a
// game process of its own on a fresh save, at most eight at a time, and writes the playability
// table in Markdown (to stdout, or --out FILE).
//   playfig [--seeds N] [--styles A,B] [--nights Basic:1,...] [--jobs J] [--out FILE]
//           [--game PATH]
// By default: ten seeds, every style the game knows, every night of the three kinds.
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "autopilot/Autopilot.h"
#include "engine/core/Json.h"
#include "tools/playfig/NightFarm.h"
#include "tools/playfig/NightRun.h"
#include "tools/playfig/PlayTable.h"

namespace fs = std::filesystem;

namespace {
const char* const kUsage =
    "usage: playfig [--seeds N] [--styles A,B] [--nights TYPE:DAY,...] [--jobs J] [--out FILE]\n"
    "               [--game PATH]\n";

// Empty items are dropped: "A,,B" gives A and B, and "," gives an empty list, which Parse refuses.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

// True only when the entire text is a number that fits an int. For "10x" the conversion stops at
// the x, so end falls short of the text's end and the result is false.
bool Whole(const std::string& text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// A file that cannot be opened reads as an empty string, which the callers then handle as an empty
// log, trace or definition.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The last line of a run's output that is not one of the game's own log lines: its error.
std::string Complaint(const std::string& log) {
    std::stringstream in(log);
    std::string last;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.rfind("[warning]", 0) != 0 && line.rfind("[info]", 0) != 0)
            last = line;
    return last.empty() ? "no message" : last;
}

// Every student the nights can bring, by identifier, from their definitions in the data.
std::vector<std::string> Roster(const fs::path& data, const std::vector<std::string>& nights) {
    std::vector<std::string> out;
    // Works on a copy, because the name is edited to match the data file: "Basic:1" becomes
    // "Basic_1". The colon must be there, and Parse refuses a night without one.
    for (std::string night : nights) {
        night[night.find(':')] = '_';
        engine::Json def;
        std::string error;
        if (!engine::Json::Parse(ReadAll(data / "GameData/Outpost" / (night + ".json")), def,
                                 error))
            continue;
        // Keeps what follows the last slash of each path, or the whole text when there is none.
        // Students of several nights appear repeatedly here; PlayTable merges them.
        for (const char* list : {"mainStudents", "candidateStudents"})
            if (const engine::Json* paths = def.find(list))
                for (const engine::Json& p : paths->items())
                    out.push_back(p.asString().substr(p.asString().rfind('/') + 1));
    }
    return out;
}

// The defaults, which Parse overwrites option by option. With 16 nights and ten seeds they come to
// 160 runs for each style.
struct Options {
    int seeds = 10;
    int jobs = 8;
    std::vector<std::string> styles = Autopilot::Styles();
    std::vector<std::string> nights = {"Basic:0",    "Basic:1",    "Extra1:1",   "Challeng:1",
                                       "Basic:2",    "Extra1:2",   "Challeng:2", "Basic:3",
                                       "Extra1:3",   "Challeng:3", "Basic:4",    "Extra1:4",
                                       "Challeng:4", "Basic:5",    "Extra1:5",   "Challeng:5"};
    std::string out;
    std::string game = WENDRY_BINARY;
};

// Every option takes a value, so a flag at the very end fails, as does an unknown name. A list
// option replaces the default list instead of adding to it. After a failure the options may be
// half changed, so main must not go on with them.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return false;
        const std::string v = argv[++i];
        if (a == "--seeds") {
            if (!Whole(v, o.seeds) || o.seeds < 1 || o.seeds > 1000) return false;
        } else if (a == "--jobs") {
            // The same ceiling that NightFarm applies, so a larger number is refused here rather
            // than quietly lowered.
            if (!Whole(v, o.jobs) || o.jobs < 1 || o.jobs > NightFarm::kMaxParallel) return false;
        } else if (a == "--styles") {
            o.styles = Split(v);
            if (o.styles.empty()) return false;
        } else if (a == "--nights") {
            o.nights = Split(v);
            // Roster and the kind table both split a night at its colon.
            for (const std::string& n : o.nights)
                if (n.find(':') == std::string::npos) return false;
            if (o.nights.empty()) return false;
        } else if (a == "--out") {
            o.out = v;
        } else if (a == "--game") {
            o.game = v;
        } else {
            return false;
        }
    }
    return true;
}
}  // namespace

// Exits with 2 on bad arguments and 1 when the work folder or the output file cannot be made. Runs
// that failed still give 0, as the report lists them.
int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // mkdtemp replaces the X characters in place, so it needs a writable string; afterwards
    // dirTemplate holds the real path.
    std::string dirTemplate = (fs::temp_directory_path() / "playfig-XXXXXX").string();
    if (!mkdtemp(dirTemplate.data())) {
        std::perror("playfig: a work folder");
        return 1;
    }
    const fs::path work = dirTemplate;

    struct Planned {
        NightRun run;
        fs::path trace;
    };
    // The entries of planned, jobs and the exit codes share one index for each run. Push to both
    // lists together, or results land under the wrong label.
    std::vector<Planned> planned;
    std::vector<NightFarm::Job> jobs;
    for (const std::string& style : o.styles)
        for (const std::string& night : o.nights)
            for (int seed = 1; seed <= o.seeds; ++seed) {
                // Taken before the push, so the first run is 0 and owns the trace "0.jsonl", the
                // data folder "0" and the log "0.log". Separate names keep parallel games from
                // sharing a save.
                const std::string id = std::to_string(jobs.size());
                Planned p;
                p.run.style = style;
                p.run.night = night;
                p.run.seed = static_cast<std::uint64_t>(seed);
                p.trace = work / (id + ".jsonl");
                planned.push_back(p);
                jobs.push_back({{o.game, "--headless", "--autopilot", style, "--night", night,
                                 "--seed", std::to_string(seed), "--data-dir", (work / id).string(),
                                 "--trace", p.trace.string()},
                                (work / (id + ".log")).string()});
            }

    // A steady clock, so a change of the system time during a long batch cannot distort the
    // figure.
    const auto started = std::chrono::steady_clock::now();
    const std::vector<int> codes = NightFarm::Run(jobs, o.jobs);
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    PlayTable table;
    for (size_t i = 0; i < planned.size(); ++i) {
        NightRun run = planned[i].run;
        const std::string label = run.style + " " + run.night + " seed " + std::to_string(run.seed);
        std::string error;
        // The exit code comes first: a game that failed is reported with its own last message, and
        // its trace is not read.
        if (codes[i] != 0)
            table.AddFailure(label + ": exit " + std::to_string(codes[i]) + ": " +
                             Complaint(ReadAll(jobs[i].log)));
        else if (!run.ReadEnd(ReadAll(planned[i].trace), error))
            table.AddFailure(label + ": " + error);
        else
            table.Add(run);
    }
    // The logs and traces have all been read by now. With an error code passed in, a folder that
    // cannot be removed does not throw and cost the finished table.
    std::error_code ec;
    fs::remove_all(work, ec);

    std::string text = "Each row: " + std::to_string(o.seeds) +
                       " runs of `wendry2 --headless --autopilot STYLE --night TYPE:DAY --seed N`"
                       " (N = 1.." +
                       std::to_string(o.seeds) + "), each on a fresh save.\n\n" +
                       table.Markdown(Roster(WENDRY_SOURCE_DATA_DIR, o.nights));
    if (o.out.empty()) {
        std::fputs(text.c_str(), stdout);
    } else {
        // Truncating replaces an earlier report instead of appending to it.
        std::ofstream out(o.out, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing pushes the buffered text out, so a full disk shows up here. A file that never
        // opened also lands here, since its stream is already in a failed state.
        if (!out.flush()) {
            std::fprintf(stderr, "playfig: %s cannot be written\n", o.out.c_str());
            return 1;
        }
    }
    std::fprintf(stderr, "playfig: %zu runs in %.0f s on %d processes\n", jobs.size(), took,
                 std::min<int>(o.jobs, NightFarm::kMaxParallel));
    return 0;
}
