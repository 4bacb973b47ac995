#pragma once
#include <string>

// Renders each score in input/music to data/Audio/BGM/<key>.ogg: the score becomes a MIDI file,
// fluidsynth plays it through the General MIDI sound font, and sox folds it to mono, trims it
// to the score's `seconds`, runs the score's `chain` and sets the peak. Same score, same file.
class MusicMaker {
public:
    struct Options {
        std::string scoreDir;   // tools/audiomake/input/music
        std::string outDir;     // data/Audio/BGM
        std::string workDir;    // scratch files
        std::string soundFont;  // the General MIDI font
    };
    static bool MakeAll(const Options& options, std::string& error);
};
