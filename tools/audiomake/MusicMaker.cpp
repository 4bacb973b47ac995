/*
 * Turns each score file into a finished music clip in three stages: MIDI bytes on disk, a
 * fluidsynth render to WAV, and one sox run that writes the Ogg file. Each stage reads the file
 * left by the one before, so the first failure ends the run. MakeAll takes the scores in sorted
 * order and puts the file name ahead of the error.
 */
#include "tools/audiomake/MusicMaker.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/platform/Storage.h"
#include "tools/audiomake/MidiFile.h"
#include "tools/audiomake/MusicScore.h"
#include "tools/audiomake/Program.h"
#include "tools/audiomake/Recipe.h"

namespace {

bool MakeOne(const std::string& key, const engine::Json& score, const MusicMaker::Options& o,
             std::string& error) {
    MidiFile midi(Recipe::Number(score, "tempo", 90));
    if (!MusicScore::ToMidi(score, midi, error)) return false;
    const std::string mid = o.workDir + "/" + key + ".mid", wav = o.workDir + "/" + key + ".wav";
    if (!engine::Storage::WriteFileAtomic(mid, midi.Bytes(), error)) return false;
    // fluidsynth starts without MIDI input or its shell (-n, -i) and renders to the file after -F.
    if (!Program::Run(
            {"fluidsynth", "-n", "-i", "-q", "-g", Recipe::Arg(Recipe::Number(score, "gain", 0.6)),
             "-r", "22050", "-o", "synth.cpu-cores=1", "-F", wav, o.soundFont, mid},
            error))
        return false;
    // sox applies effects in argument order, and "remix -" mixes all channels to one before the
    // rest.
    std::vector<std::string> sox = {"sox",
                                    "-R",
                                    "-V1",
                                    wav,
                                    "-C",
                                    Recipe::Arg(Recipe::Number(score, "quality", 1)),
                                    o.outDir + "/" + key + ".ogg",
                                    "remix",
                                    "-"};
    // A missing or zero `seconds` leaves the clip at its rendered length, without trim or fade.
    if (const double seconds = Recipe::Number(score, "seconds", 0); seconds > 0) {
        // Long fades would be heard at every loop, so only a click guard at the seam.
        sox.insert(sox.end(), {"trim", "0", Recipe::Arg(seconds), "fade", "q", "0.02",
                               Recipe::Arg(seconds), "0.3"});
    }
    if (const engine::Json* chain = score.find("chain"); chain && chain->isString()) {
        const auto words = Program::Words(chain->asString());
        sox.insert(sox.end(), words.begin(), words.end());
    }
    // Comes last, so that the chain cannot move the peak afterwards.
    sox.insert(sox.end(), {"norm", Recipe::Arg(Recipe::Number(score, "peak", -2))});
    return Program::Run(sox, error);
}

}  // namespace

bool MusicMaker::MakeAll(const Options& o, std::string& error) {
    std::vector<std::filesystem::path> scores;
    for (const auto& entry : std::filesystem::directory_iterator(o.scoreDir))
        if (entry.path().extension() == ".json") scores.push_back(entry.path());
    // Directory order is unspecified; sorting makes the order of work and the first reported error
    // repeatable.
    std::sort(scores.begin(), scores.end());
    std::filesystem::create_directories(o.outDir);
    std::filesystem::create_directories(o.workDir);
    for (const auto& file : scores) {
        const std::string key = file.stem().string();
        engine::Json score;
        if (!Recipe::Read(file.string(), score, error) || !MakeOne(key, score, o, error)) {
            error = file.string() + ": " + error;
            return false;
        }
        std::printf("audiomake: BGM/%s\n", key.c_str());
    }
    return true;
}
