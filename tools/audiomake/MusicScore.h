#pragma once
#include <string>

#include "engine/core/Json.h"
#include "tools/audiomake/MidiFile.h"

// A piece of music as we write it (input/music/<key>.json): a tempo and parts, each a General
// MIDI program on a channel with a line of notes. A note is "pitch:beats", a chord
// "pitch+pitch:beats", a rest "r:beats"; pitches are names with an octave ("A2", "Eb4", "F#3";
// "C4" is middle C) or MIDI numbers (drum keys). A part's line repeats `repeat` times. A bad
// token is reported with the part and the token; nothing is built from a broken score.
class MusicScore {
public:
    static bool ToMidi(const engine::Json& score, MidiFile& midi, std::string& error);
    // MIDI key of a pitch name, or -1.
    static int Key(const std::string& pitch);
};
