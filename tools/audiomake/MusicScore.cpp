/*
 * Reads the note lines of a score and adds them to a MidiFile, one track per part. ToMidi splits a
 * part's line at white space, AddToken works out one token's length and pitches, and Key turns a
 * pitch into a MIDI number. The time `at` runs through the whole part, so a token starts where the
 * one before it ended, also across repeats.
 */
#include "tools/audiomake/MusicScore.h"

#include "tools/audiomake/Recipe.h"

#include <cctype>
#include <cmath>
#include <sstream>

namespace {

bool IsDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The whole text has to be a number above zero. Empty text parses as 0 and fails that test.
bool ParseBeats(const std::string& text, double& beats) {
    char* end = nullptr;
    beats = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && beats > 0;
}

// One token onto the part; `at` advances by its length in ticks.
bool AddToken(const std::string& token, MidiFile& midi, int track, int velocity, std::int64_t& at,
              std::string& error) {
    const size_t colon = token.rfind(':');
    double beats = 0;
    if (colon == std::string::npos || !ParseBeats(token.substr(colon + 1), beats)) {
        error = "\"" + token + "\" needs a length in beats after ':'";
        return false;
    }
    // At 480 ticks per beat, "C4+E4:1.5" lasts 720 ticks and its two notes sound for 675.
    const auto ticks = static_cast<std::int64_t>(std::lround(beats * MidiFile::kTicksPerBeat));
    const std::string pitches = token.substr(0, colon);
    if (pitches != "r") {
        std::istringstream in(pitches);
        for (std::string p; std::getline(in, p, '+');) {
            const int key = MusicScore::Key(p);
            if (key < 0) {
                error = "\"" + p + "\" in \"" + token + "\" is not a pitch";
                return false;
            }
            // Slightly short, so repeated notes are heard as new strikes.
            midi.AddNote(track, at, ticks * 15 / 16, key, velocity);
        }
    }
    // Advances by the full length, not the shortened one, so the gaps do not shift later notes.
    // For a rest this step is all that happens.
    at += ticks;
    return true;
}

}  // namespace

int MusicScore::Key(const std::string& pitch) {
    if (IsDigits(pitch)) {
        const int key = std::stoi(pitch);
        return key <= 127 ? key : -1;
    }
    // Semitones above C, indexed from A. Octaves change at C, which is why A and B have the
    // highest values.
    static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (pitch.size() < 2) return -1;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(pitch[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int key = kSteps[letter - 'A'];
    size_t i = 1;
    // Accidentals add up, so "F##3" is two semitones above F3.
    for (; i < pitch.size() && (pitch[i] == '#' || pitch[i] == 'b'); ++i)
        key += pitch[i] == '#' ? 1 : -1;
    const std::string octave = pitch.substr(i);
    if (octave.empty() || (!IsDigits(octave) && !(octave[0] == '-' && IsDigits(octave.substr(1)))))
        return -1;
    // "Eb4" is 4 - 1 + 60 = 63. The + 1 puts C of octave -1 at key 0.
    key += (std::stoi(octave) + 1) * 12;
    return key >= 0 && key <= 127 ? key : -1;
}

// On failure `midi` may already hold earlier parts and notes, so the caller has to drop it, as
// MakeOne does.
bool MusicScore::ToMidi(const engine::Json& score, MidiFile& midi, std::string& error) {
    const engine::Json* parts = score.find("parts");
    if (!parts || !parts->isArray() || parts->size() == 0) {
        error = "no \"parts\"";
        return false;
    }
    for (size_t i = 0; i < parts->size(); ++i) {
        const engine::Json& part = (*parts)[i];
        const engine::Json* notes = part.find("notes");
        if (!notes || !notes->isString()) {
            error = "part " + std::to_string(i) + " has no \"notes\" line";
            return false;
        }
        // Without a "channel" a part plays on the one matching its index.
        const int track =
            midi.AddTrack(static_cast<int>(Recipe::Number(part, "channel", static_cast<double>(i))),
                          static_cast<int>(Recipe::Number(part, "program", 0)),
                          static_cast<int>(Recipe::Number(part, "volume", 100)));
        const int velocity = static_cast<int>(Recipe::Number(part, "velocity", 80));
        const int repeat = std::max(1, static_cast<int>(Recipe::Number(part, "repeat", 1)));
        std::int64_t at = static_cast<std::int64_t>(
            std::lround(Recipe::Number(part, "start", 0) * MidiFile::kTicksPerBeat));
        for (int r = 0; r < repeat; ++r) {
            std::istringstream in(notes->asString());
            for (std::string token; in >> token;)
                if (!AddToken(token, midi, track, velocity, at, error)) {
                    error = "part " + std::to_string(i) + ": " + error;
                    return false;
                }
        }
    }
    return true;
}
