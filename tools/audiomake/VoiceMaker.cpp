/*
 * Makes a spoken clip for each line found in the voice and tip assets. ReadLines walks the data
 * folder and collects the lines, Plan turns a line into an espeak-ng command and a sox command,
 * and MakeAll runs them, then deletes voice clips that no line asked for. The speaker's name is
 * the link: it is looked up in the roster for pitch and speed and in the timbre file for variant
 * and chain. The lines share one scratch WAV, so they have to be made one after another.
 */
#include "tools/audiomake/VoiceMaker.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "tools/audiomake/Program.h"
#include "tools/audiomake/Recipe.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefix = "UAD_";
// Tips are read out by one narrator, known to the timbre file by this name.
constexpr const char* kNarrator = "Tip";

// One line onto the list: its clip (under Audio/) and its text, both required.
bool AddLine(const fs::path& file, const std::string& speaker, const std::string& category,
             const std::string& clip, const std::string& text, std::vector<VoiceMaker::Line>& lines,
             std::string& error) {
    if (clip.empty() || text.empty()) {
        error = file.string() + ": a " + category + " line needs its clip and its text";
        return false;
    }
    // The clip becomes a file under Audio/: it may not climb out of it.
    if (clip.front() == '/' || fs::path(clip).lexically_normal().string().rfind("..", 0) == 0) {
        // "Voice/../../x" normalises to "../x" and is refused, while "Voice/../x" becomes "x" and
        // passes.
        error = file.string() + ": the clip \"" + clip + "\" is outside Audio/";
        return false;
    }
    lines.push_back({speaker, category, clip, text});
    return true;
}

// A student's voice asset: categories of {"key": clip, "value": subtitle}.
bool ReadVoices(const fs::path& file, const engine::Json& doc, std::vector<VoiceMaker::Line>& lines,
                std::string& error) {
    std::string student = file.stem().string();
    // "UAD_X.json" gives the speaker "X", which has to match the name in the roster and the timbre
    // file. A name without the prefix is used whole.
    if (student.rfind(kPrefix, 0) == 0) student = student.substr(std::string(kPrefix).size());
    for (const engine::Json& category : Recipe::Member(doc, "data").items()) {
        const engine::Json& type = Recipe::Member(category, "Type");
        // The category may be text or a number. A number is kept as its digits, and the "menace"
        // list has to give it as text in that form.
        const std::string name = type.isString() ? type.asString() : std::to_string(type.asInt());
        for (const engine::Json& line : Recipe::Member(category, "Data").items())
            if (!AddLine(file, student, name, Recipe::Text(line, "key"),
                         Recipe::Text(line, "value"), lines, error))
                return false;
    }
    return true;
}

// A tip: {"key": text, "value": clip} the other way round.
bool ReadTips(const fs::path& file, const engine::Json& doc, std::vector<VoiceMaker::Line>& lines,
              std::string& error) {
    for (const engine::Json& line : Recipe::Member(doc, "list").items())
        if (!AddLine(file, kNarrator, "Tip", Recipe::Text(line, "value"), Recipe::Text(line, "key"),
                     lines, error))
            return false;
    return true;
}

// Picks the reader by the "asset" field. Other assets add no lines and are no error, but a JSON
// file that cannot be read or parsed stops the whole run.
bool ReadAsset(const fs::path& file, std::vector<VoiceMaker::Line>& lines, std::string& error) {
    engine::Json doc;
    if (!Recipe::Read(file.string(), doc, error)) return false;
    const std::string asset = Recipe::Text(doc, "asset");
    if (asset == "UnitAudioData_SO") return ReadVoices(file, doc, lines, error);
    if (asset == "TipData_SO") return ReadTips(file, doc, lines, error);
    return true;
}

}  // namespace

bool VoiceMaker::ReadLines(const std::string& dataDir, std::vector<Line>& lines,
                           std::string& error) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(dataDir))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // The directory walk has no set order. Sorted, two lines that name the same clip are made in
    // the same order each time, and the later one stays.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files)
        if (!ReadAsset(f, lines, error)) return false;
    return true;
}

std::vector<std::vector<std::string>> VoiceMaker::Plan(const Line& line, const engine::Json& roster,
                                                       const engine::Json& timbres,
                                                       const std::string& outDir,
                                                       const std::string& workDir) {
    // A speaker missing from either file gets an empty value here, and the fallbacks below apply:
    // variant f2, pitch 50, speed 150.
    const engine::Json& voice = Recipe::Member(Recipe::Member(roster, "voices"), line.student);
    const engine::Json& timbre = Recipe::Member(Recipe::Member(timbres, "students"), line.student);
    const engine::Json& menace = Recipe::Member(timbres, "menace");
    const bool threat = std::any_of(
        menace.items().begin(), menace.items().end(),
        [&](const engine::Json& c) { return c.isString() && c.asString() == line.category; });
    // The next line overwrites this file, so both commands have to finish before it starts.
    const std::string raw = workDir + "/voice.wav";
    std::vector<std::string> sox = {"sox",
                                    "-R",
                                    "-V1",
                                    raw,
                                    "-r",
                                    "22050",
                                    "-c",
                                    "1",
                                    "-C",
                                    "1",
                                    outDir + "/" + line.key + ".ogg"};
    // The speaker's own chain comes before the shared one, and norm comes last to set the peak
    // after both.
    for (const std::string& w : Program::Words(Recipe::Text(timbre, "chain", ""))) sox.push_back(w);
    for (const std::string& w :
         Program::Words(Recipe::Text(timbres, threat ? "menaceChain" : "calmChain", "")))
        sox.push_back(w);
    sox.insert(sox.end(), {"norm", "-1"});
    // "--" ends the options, so a text that starts with a dash is still spoken.
    return {{"espeak-ng", "-v", "cmn+" + Recipe::Text(timbre, "variant", "f2"), "-p",
             Recipe::Arg(Recipe::Number(voice, "pitch", 50)), "-s",
             Recipe::Arg(Recipe::Number(voice, "speed", 150)), "-w", raw, "--", line.text},
            sox};
}

bool VoiceMaker::MakeAll(const std::string& dataDir, const engine::Json& timbres,
                         const std::string& workDir, std::string& error) {
    std::vector<Line> lines;
    engine::Json roster;
    // The assets and the roster are read before anything is written, so a bad one leaves the clips
    // untouched.
    if (!ReadLines(dataDir, lines, error) ||
        !Recipe::Read(dataDir + "/StudentData/Voices.json", roster, error))
        return false;
    const std::string outDir = dataDir + "/Audio";
    fs::create_directories(workDir);
    std::set<fs::path> made;
    // Names already reported, so the notice is printed once per speaker.
    std::set<std::string> untimbred;
    for (const Line& line : lines) {
        if (!Recipe::Member(Recipe::Member(timbres, "students"), line.student).isObject() &&
            untimbred.insert(line.student).second)
            std::printf("audiomake: %s has no timbre of her own; using the default\n",
                        line.student.c_str());
        const fs::path out = fs::path(outDir) / (line.key + ".ogg");
        // The key may hold folders, and sox does not create them.
        fs::create_directories(out.parent_path());
        for (const auto& cmd : Plan(line, roster, timbres, outDir, workDir))
            if (!Program::Run(cmd, error)) {
                error = line.key + ": " + error;
                return false;
            }
        made.insert(out);
    }
    // A line removed from an asset takes its clip with it.
    const fs::path voices = fs::path(outDir) / "Voice";
    // Gathered first and removed afterwards, so the walk does not run over a folder that is
    // changing. A failed command has already returned by now, so a broken run removes nothing.
    std::vector<fs::path> stale;
    if (fs::exists(voices))
        for (const auto& entry : fs::recursive_directory_iterator(voices))
            if (entry.is_regular_file() && !made.count(entry.path())) stale.push_back(entry.path());
    for (const fs::path& f : stale) fs::remove(f);
    std::printf("audiomake: %zu voice lines\n", lines.size());
    return true;
}
