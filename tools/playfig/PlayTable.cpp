/*
 * Gathers finished runs into rows and renders them as Markdown. Add files a copy of each run under
 * its night and another under its kind, Line boils one row down to counts and medians, and
 * Markdown prints both tables, then the roster summary and the failures. Nothing is computed until
 * Markdown is called, so runs and failures can be added in any order; that order only decides how
 * rows and failures are listed.
 */
#include "tools/playfig/PlayTable.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace {
// The ways the player dies, as the trace names them.
const char* const kDeaths[] = {"Jump", "Assassin", "Crazy"};
// Follows the style, label and runs columns that Markdown writes first. The three death columns
// must keep the order of kDeaths, because Line prints its counts by index.
const char* const kHeader =
    "| wins | lost: Jump | lost: Assassin | lost: Crazy | lost otherwise or cut short | rescues | "
    "students rescued | power left (median) | died after (median) |\n";
const char* const kRule = "|---|---|---:|---:|---:|---:|---:|---:|---:|---|---:|---:|\n";

// Takes a copy, so sorting leaves the caller's list alone. An even count averages the middle pair:
// 10, 1, 4, 2 sorts to 1, 2, 4, 10 and gives 3.
std::string Median(std::vector<double> values, const char* unit) {
    if (values.empty()) return "-";
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double m = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    char text[48];
    std::snprintf(text, sizeof text, "%.0f%s", m, unit);
    return text;
}

std::string Join(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "-" : out;
}
}  // namespace

// Finds the row by linear search or appends an empty one. The reference holds only until the next
// row is added to the same vector.
PlayTable::Row& PlayTable::RowFor(std::vector<Row>& rows, const std::string& style,
                                  const std::string& label) {
    for (Row& r : rows)
        if (r.style == style && r.label == label) return r;
    rows.push_back({style, label, {}});
    return rows.back();
}

void PlayTable::Add(const NightRun& run) {
    RowFor(nights_, run.style, run.night).runs.push_back(run);
    // "Basic:1" is filed under "Basic"; a night without a colon keeps its whole name.
    RowFor(kinds_, run.style, run.night.substr(0, run.night.find(':'))).runs.push_back(run);
}

void PlayTable::AddFailure(const std::string& what) { failures_.push_back(what); }

std::string PlayTable::Line(const Row& row) {
    size_t wins = 0, rescues = 0, otherLoss = 0;
    size_t deaths[std::size(kDeaths)] = {};
    std::set<std::string> rescued;
    std::vector<double> power, diedAfter;
    for (const NightRun& r : row.runs) {
        power.push_back(r.power);
        rescues += r.rescued.size();
        rescued.insert(r.rescued.begin(), r.rescued.end());
        if (r.outcome == "win") {
            ++wins;
            continue;
        }
        // The names compare as text, since r.death is a std::string. The distance from the start
        // of kDeaths is the column, so "Assassin" adds to deaths[1].
        const auto* mode = std::find(std::begin(kDeaths), std::end(kDeaths), r.death);
        if (r.outcome == "lose" && mode != std::end(kDeaths)) {
            ++deaths[mode - std::begin(kDeaths)];
            diedAfter.push_back(r.minutes);
        } else {
            // Takes losses with a death not in kDeaths as well as runs whose outcome is neither
            // win nor lose. Their minutes stay out of the median.
            ++otherLoss;
        }
    }
    // The win share is rounded down, so 2 wins in 3 runs show as 66%.
    const size_t n = row.runs.size();
    std::string line = "| " + row.style + " | " + row.label + " | " + std::to_string(n) + " | " +
                       std::to_string(wins) + " (" + std::to_string(n ? wins * 100 / n : 0) +
                       "%) |";
    for (size_t d : deaths) line += " " + std::to_string(d) + " |";
    line += " " + std::to_string(otherLoss) + " | " + std::to_string(rescues) + " | " +
            Join(rescued) + " | " + Median(power, "") + " | " + Median(diedAfter, " min") + " |\n";
    return line;
}

std::string PlayTable::Markdown(const std::vector<std::string>& roster) const {
    auto head = [](const char* label) {
        return std::string("| style | ") + label + " | runs " + kHeader + kRule;
    };
    std::string out = head("night");
    for (const Row& r : nights_) out += Line(r);
    out += "\n" + head("kind");
    for (const Row& r : kinds_) out += Line(r);
    std::set<std::string> rescued;
    // The night rows already hold every added run, so the kind rows need no second pass.
    for (const Row& r : nights_)
        for (const NightRun& run : r.runs) rescued.insert(run.rescued.begin(), run.rescued.end());
    // The set drops students listed for several nights, so each counts once. Rescued names outside
    // the roster do not enter the total.
    const std::set<std::string> everyone(roster.begin(), roster.end());
    std::set<std::string> never;
    for (const std::string& s : everyone)
        if (!rescued.count(s)) never.insert(s);
    out += "\nStudents rescued in some run: " + std::to_string(everyone.size() - never.size()) +
           " of " + std::to_string(everyone.size()) + "; never rescued: " + Join(never) + ".\n";
    if (!failures_.empty()) {
        out += "\nRuns that gave no figures: " + std::to_string(failures_.size()) + "\n";
        for (const std::string& f : failures_) out += "- " + f + "\n";
    }
    return out;
}
