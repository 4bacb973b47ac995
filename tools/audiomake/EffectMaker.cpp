/*
 * Turns JSON sound recipes into ogg files by planning sox and espeak-ng command lines and then
 * running them. For each clip, every layer becomes commands that write WAV parts into the work
 * directory, and one last command mixes the parts, applies the clip's own effects and sets the
 * level. Planning runs nothing, so a bad recipe stops before any command of its own clip, though
 * earlier clips are already made. The commands must run in planned order, because later ones read
 * files that earlier ones write.
 */
#include "tools/audiomake/EffectMaker.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "tools/audiomake/Program.h"
#include "tools/audiomake/Recipe.h"

namespace {

using Commands = std::vector<std::vector<std::string>>;

// A struck bell's partials (ratio to the strike note, level in dB, share of the ring time): the
// low hum and the minor-third tierce are what make it a bell and not an organ.
struct Partial {
    double ratio, gainDb, ring;
};
// For a 440 Hz bell of 2 s, the first row gives 220 Hz at -8 dB for the full 2 s, and the 1.19 row
// gives 523.6 Hz for 1.1 s. Higher partials die away sooner.
constexpr Partial kBellPartials[] = {{0.5, -8, 1.0},  {1.0, 0, 0.8},   {1.19, -7, 0.55},
                                     {1.5, -10, 0.4}, {2.0, -9, 0.35}, {2.74, -14, 0.25},
                                     {4.1, -20, 0.15}};

// Begins a command that has no input file: -n gives sox an empty source, so the effects must
// create the sound. The caller has to add the output file next and the effects after it.
std::vector<std::string> SoxHead(const engine::Json& common) {
    return {"sox", "-R", "-V1", "-r", Recipe::Arg(Recipe::Number(common, "rate", 22050)),
            "-c",  "1",  "-n"};
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& words) {
    to.insert(to.end(), words.begin(), words.end());
}

void PlanBell(const engine::Json& layer, const engine::Json& common, const std::string& stem,
              Commands& commands, std::vector<std::string>& parts) {
    const double f = Recipe::Number(layer, "bell", 440), at = Recipe::Number(layer, "at", 0);
    const double length = Recipe::Number(layer, "length", 2),
                 gain = Recipe::Number(layer, "gain", 0);
    int i = 0;
    for (const Partial& p : kBellPartials) {
        // The floor keeps the fade times below positive. A 0.1 s bell would give its last partial
        // only 0.015 s, which becomes 0.05.
        const double ring = std::max(0.05, length * p.ring);
        const std::string file = stem + "p" + std::to_string(i++) + ".wav";
        std::vector<std::string> cmd = SoxHead(common);
        cmd.push_back(file);
        // The tone rises in 2 ms to avoid a click and falls for the rest of its ring. The silence
        // for a late start is padded on after the fade, so it does not shift the fade's times.
        Append(cmd, {"synth", Recipe::Arg(ring), "sine", Recipe::Arg(f * p.ratio), "fade", "l",
                     "0.002", Recipe::Arg(ring), Recipe::Arg(ring - 0.002), "gain",
                     Recipe::Arg(gain + p.gainDb), "pad", Recipe::Arg(at), "0"});
        commands.push_back(cmd);
        parts.push_back(file);
    }
}

bool PlanSpeech(const engine::Json& layer, const engine::Json& common, const std::string& stem,
                Commands& commands, std::vector<std::string>& parts, std::string& error) {
    const std::string text = Recipe::Text(layer, "speak");
    if (text.empty()) {
        error = "a spoken layer has no text";
        return false;
    }
    const std::string raw = stem + "raw.wav", file = stem + ".wav";
    // The -- ends the options, so a text that starts with a dash is still spoken.
    commands.push_back({"espeak-ng", "-v", Recipe::Text(layer, "voice", "cmn"), "-p",
                        Recipe::Arg(Recipe::Number(layer, "pitch", 50)), "-s",
                        Recipe::Arg(Recipe::Number(layer, "speed", 150)), "-w", raw, "--", text});
    // Brings the speech to the common rate and to mono, because sox mixes only inputs of equal
    // rate. Just this converted file joins the parts, not the raw one.
    std::vector<std::string> cmd = {"sox", "-R", "-V1",
                                    raw,   "-r", Recipe::Arg(Recipe::Number(common, "rate", 22050)),
                                    "-c",  "1",  file};
    Append(cmd, Program::Words(Recipe::Text(layer, "chain")));
    commands.push_back(cmd);
    parts.push_back(file);
    return true;
}

// Picks the kind of layer from its JSON shape: a string is a sox effect chain, and an object is
// told by its key. The bell key is tested first, so it wins if both are present.
bool PlanLayer(const engine::Json& layer, const engine::Json& common, const std::string& stem,
               Commands& commands, std::vector<std::string>& parts, std::string& error) {
    if (layer.isString()) {
        const std::string file = stem + ".wav";
        std::vector<std::string> cmd = SoxHead(common);
        cmd.push_back(file);
        Append(cmd, Program::Words(layer.asString()));
        commands.push_back(cmd);
        parts.push_back(file);
        return true;
    }
    if (layer.isObject() && layer.contains("bell")) {
        PlanBell(layer, common, stem, commands, parts);
        return true;
    }
    if (layer.isObject() && layer.contains("speak"))
        return PlanSpeech(layer, common, stem, commands, parts, error);
    error = "a layer must be a sox chain, a \"bell\" or a \"speak\" object";
    return false;
}

}  // namespace

// Appends to the given list and may leave part of a plan there on failure, so the caller must
// start with an empty list and run it only on true.
bool EffectMaker::Plan(const std::string& name, const engine::Json& recipe,
                       const engine::Json& common, const Options& options, Commands& commands,
                       std::string& error) {
    const engine::Json* layers = recipe.find("layers");
    if (!layers || !layers->isArray() || layers->size() == 0) {
        error = name + ": no layers";
        return false;
    }
    std::vector<std::string> parts;
    for (size_t i = 0; i < layers->size(); ++i) {
        // The layer index keeps the work files of one clip apart; a bell adds a p and a partial
        // number, as in Name_0p3.wav.
        const std::string stem = options.workDir + "/" + name + "_" + std::to_string(i);
        if (!PlanLayer((*layers)[i], common, stem, commands, parts, error)) {
            error = name + ": layer " + std::to_string(i) + ": " + error;
            return false;
        }
    }
    // Mixing scales each layer down by the layer count, so nothing clips before the
    // normalisation at the end sets the level.
    std::vector<std::string> mix = {"sox", "-R", "-V1"};
    // Mixing needs at least two inputs, so a lone part goes through plain sox. A single bell
    // already gives seven parts and is mixed.
    if (parts.size() > 1) mix.push_back("-m");
    Append(mix, parts);
    Append(mix, {"-C", Recipe::Arg(Recipe::Number(common, "quality", 3)),
                 options.outDir + "/" + name + ".ogg"});
    Append(mix, Program::Words(Recipe::Text(recipe, "chain")));
    // Comes last so that the clip's own chain cannot change the final peak. The clip's peak is
    // used first, then the common one, then -1 dB.
    Append(mix, {"norm",
                 Recipe::Arg(Recipe::Number(recipe, "peak", Recipe::Number(common, "peak", -1)))});
    commands.push_back(mix);
    return true;
}

// Stops at the first clip that fails and leaves the finished ones in place. The whole recipes
// object is also passed as the common settings, so rate, quality and peak sit beside clips at the
// top level.
bool EffectMaker::MakeAll(const engine::Json& recipes, const Options& options, std::string& error) {
    const engine::Json* clips = recipes.find("clips");
    if (!clips || !clips->isObject()) {
        error = "effects: no \"clips\" object";
        return false;
    }
    std::filesystem::create_directories(options.outDir);
    std::filesystem::create_directories(options.workDir);
    for (const auto& [name, recipe] : clips->members()) {
        Commands commands;
        if (!Plan(name, recipe, recipes, options, commands, error)) return false;
        for (const auto& cmd : commands)
            if (!Program::Run(cmd, error)) {
                error = name + ": " + error;
                return false;
            }
        std::printf("audiomake: Effect/%s\n", name.c_str());
    }
    return true;
}
