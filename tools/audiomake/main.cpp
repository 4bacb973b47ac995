// audiomake [effects|music|voices|all] [DATA_DIR]: remakes the game's sound files under
// DATA_DIR/Audio from the recipes in tools/audiomake/input (and, for voices, from the students'
// voice assets). Needs sox, espeak-ng, fluidsynth and fluid-soundfont-gm; the game needs none.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/Json.h"
#include "tools/audiomake/EffectMaker.h"
#include "tools/audiomake/MusicMaker.h"
#include "tools/audiomake/Recipe.h"
#include "tools/audiomake/VoiceMaker.h"

// Runs the chosen makers in the order effects, music, voices, and stops at the first that fails.
// The arguments are positional, so naming a data folder means naming the kind of sound as well,
// even if that is "all".
int main(int argc, char** argv) {
    std::string what = "all", dataDir = std::string(WENDRY_SOURCE_DIR) + "/data";
    const std::string input = std::string(WENDRY_SOURCE_DIR) + "/tools/audiomake/input";
    if (argc > 1) what = argv[1];
    if (argc > 2) dataDir = argv[2];
    // The process id keeps two runs at the same time out of each other's scratch files.
    const std::string work =
        (std::filesystem::temp_directory_path() / ("audiomake-" + std::to_string(getpid())))
            .string();
    std::string error;
    bool ok = true;
    if (what == "effects" || what == "all") {
        engine::Json recipes;
        // The maker runs only if the recipe file was read; either call may fill `error`.
        ok = Recipe::Read(input + "/effects.json", recipes, error) &&
             EffectMaker::MakeAll(recipes, {dataDir + "/Audio/Effect", work + "/effects"}, error);
    }
    if (ok && (what == "music" || what == "all"))
        ok = MusicMaker::MakeAll({input + "/music", dataDir + "/Audio/BGM", work + "/music",
                                  "/usr/share/sounds/sf2/FluidR3_GM.sf2"},
                                 error);
    if (ok && (what == "voices" || what == "all")) {
        engine::Json timbres;
        ok = Recipe::Read(input + "/voices.json", timbres, error) &&
             VoiceMaker::MakeAll(dataDir, timbres, work + "/voices", error);
    }
    // Done before the check, so the scratch folder goes after a reported failure too.
    std::filesystem::remove_all(work);
    if (!ok) {
        std::fprintf(stderr, "audiomake: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
