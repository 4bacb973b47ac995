#pragma once
#include <string>
#include <vector>

#include "engine/core/Json.h"

// Speaks every line of every student's voice asset (the UnitAudioData_SO files under the data
// folder), and every tip of the TipData_SO assets in the narrator's voice, with espeak-ng's
// Mandarin voice: her pitch and speed from the roster's
// StudentData/Voices.json, her timbre (voice variant and sox chain) from input/voices.json, and
// the hallway's reverb or, for threatening lines, distortion and a flanger. Each line's clip is
// written to Audio/<its key>.ogg; voice files no asset names any more are removed.
class VoiceMaker {
public:
    struct Line {
        std::string student, category, key, text;
    };
    // Every line of the voice and tip assets in the data folder, in file order; a line without
    // its clip or text, or whose clip lies outside Audio/, is an error naming the asset.
    static bool ReadLines(const std::string& dataDir, std::vector<Line>& lines, std::string& error);
    // The two commands that make one line's clip under outDir.
    static std::vector<std::vector<std::string>> Plan(const Line& line, const engine::Json& roster,
                                                      const engine::Json& timbres,
                                                      const std::string& outDir,
                                                      const std::string& workDir);
    static bool MakeAll(const std::string& dataDir, const engine::Json& timbres,
                        const std::string& workDir, std::string& error);
};
