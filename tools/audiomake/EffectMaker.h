#pragma once
#include <string>
#include <vector>

#include "engine/core/Json.h"

// Makes the sound effects from their recipes (input/effects.json): each clip is a mix of layers,
// each layer a sox synthesis chain, a struck bell expanded into its partials, or a spoken syllable,
// then the clip's own chain and a peak normalisation, written as Ogg Vorbis. sox runs in its
// repeatable mode, so the same recipe always gives the same file. A malformed recipe is reported
// with the clip's name and nothing is written for it.
class EffectMaker {
public:
    struct Options {
        std::string outDir;   // data/Audio/Effect
        std::string workDir;  // scratch files
    };
    // Commands that make one clip, in order; the last writes outDir/<name>.ogg.
    static bool Plan(const std::string& name, const engine::Json& recipe,
                     const engine::Json& common, const Options& options,
                     std::vector<std::vector<std::string>>& commands, std::string& error);
    static bool MakeAll(const engine::Json& recipes, const Options& options, std::string& error);
};
