// The media tool's own logic, without the media programs: scores to MIDI, recipes to commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "tools/audiomake/EffectMaker.h"
#include "tools/audiomake/MidiFile.h"
#include "tools/audiomake/MusicScore.h"
#include "tools/audiomake/VoiceMaker.h"

using engine::Json;

namespace {

// A text that does not parse fails the test but does not stop it, since a helper that returns a
// value cannot use the ASSERT forms.
Json Parse(const std::string& text) {
    Json j;
    std::string error;
    EXPECT_TRUE(Json::Parse(text, j, error)) << error;
    return j;
}

struct Note {
    // Both are ticks counted from the start of the note's track, not deltas. off stays -1 until
    // the matching note-off is read, which is how an open note is recognised.
    std::int64_t on, off;
    int key;
};

// Reads back the notes of every track of a file we wrote, pairing each note-on with its off.
std::vector<Note> ReadNotes(const std::string& bytes, int& tracks) {
    std::vector<Note> notes;
    // The tracks start after the MIDI header chunk: a four-byte tag, a four-byte length and six
    // bytes of data.
    size_t p = 14;
    tracks = 0;
    const auto u8 = [&](size_t i) { return static_cast<std::uint8_t>(bytes.at(i)); };
    while (p + 8 <= bytes.size()) {
        EXPECT_EQ(bytes.substr(p, 4), "MTrk");
        // Chunk lengths are stored with the highest byte first.
        const size_t len = (u8(p + 4) << 24) | (u8(p + 5) << 16) | (u8(p + 6) << 8) | u8(p + 7);
        size_t i = p + 8;
        const size_t end = i + len;
        std::int64_t tick = 0;
        while (i < end) {
            std::int64_t delta = 0;
            std::uint8_t b;
            // A delta holds seven bits per byte, highest first, and the top bit says that another
            // byte follows. The bytes 0x81 0x48 give (1 << 7) | 0x48 = 200.
            do {
                b = u8(i++);
                delta = (delta << 7) | (b & 0x7F);
            } while (b & 0x80);
            tick += delta;
            // Each event is expected to carry its own status byte; a file that left out repeated
            // ones would be misread here.
            const std::uint8_t status = u8(i++);
            if (status == 0xFF) {
                // i stands on the meta event's type, with the length in the next byte. Three bytes
                // of data therefore move i by five: type, length and data.
                i += 1 + u8(i + 1) + 1;
            } else if ((status & 0xF0) == 0xC0) {
                // A program change has one data byte, where the note events below have two.
                i += 1;
            } else {
                const int key = u8(i);
                if ((status & 0xF0) == 0x90) notes.push_back({tick, -1, key});
                // The earliest note of this key that is still open gets the off. Notes stay in the
                // order of their note-ons, track after track, and the tests index them by that
                // order.
                if ((status & 0xF0) == 0x80)
                    for (Note& n : notes)
                        if (n.key == key && n.off < 0) {
                            n.off = tick;
                            break;
                        }
                i += 2;
            }
        }
        // The events have to fill the declared length exactly. The next track is then found from
        // that length, so one bad event does not shift the tracks after it.
        EXPECT_EQ(i, end);
        p = end;
        ++tracks;
    }
    return notes;
}

}  // namespace

TEST(MusicScore, PitchNames) {
    // A key is 12 * (octave + 1) plus the semitone, so C4 is 60, Eb4 is 60 + 3 and F#3 is 48 + 6.
    // Results must lie in 0 to 127: Cb-1 would fall just below and 128 is just above, and both
    // give -1 like the malformed names.
    const std::pair<const char*, int> cases[] = {
        {"C4", 60}, {"A4", 69}, {"Eb4", 63}, {"F#3", 54},  {"C-1", 0},  {"G9", 127}, {"36", 36},
        {"H4", -1}, {"C", -1},  {"128", -1}, {"Cb-1", -1}, {"C#x", -1}, {"", -1}};
    for (const auto& [name, key] : cases) EXPECT_EQ(MusicScore::Key(name), key) << name;
}

TEST(MusicScore, ChordsRestsAndRepeatsLandOnTheirBeats) {
    MidiFile midi(120);
    std::string error;
    ASSERT_TRUE(MusicScore::ToMidi(Parse(R"({"parts": [{"notes": "C4+E4:1 r:1 G4:0.5", "repeat": 2},
                           {"channel": 9, "notes": "36:200"}]})"),
                                   midi, error))
        << error;
    int tracks = 0;
    std::vector<Note> notes = ReadNotes(midi.Bytes(), tracks);
    EXPECT_EQ(tracks, 3);  // tempo, then the two parts
    // Fatal, because the loop below indexes the seven expected starts by note.
    ASSERT_EQ(notes.size(), 7u);
    const std::int64_t beat = MidiFile::kTicksPerBeat;
    // One pass takes 1 + 1 + 0.5 = 2.5 beats, so the repeat starts its chord at 5/2 and its G4 at
    // 5/2 + 2 = 9/2. The last entry is the second part's note, which starts at 0 again because
    // each part has a track and a clock of its own.
    const std::int64_t on[] = {0, 0, 2 * beat, 5 * beat / 2, 5 * beat / 2, 9 * beat / 2, 0};
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].on, on[i]) << i;
        EXPECT_GT(notes[i].off, notes[i].on) << i;
    }
    // A long note's length needs a multi-byte delta.
    EXPECT_EQ(notes[6].off, 200 * beat * 15 / 16);
}

TEST(MusicScore, BadScoresNameWhatIsWrong) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"parts": []})", "no \"parts\""},
        {R"({"parts": [{"program": 1}]})", "part 0 has no \"notes\""},
        {R"({"parts": [{"notes": "C4:1 D4"}]})", "part 0: \"D4\" needs a length"},
        {R"({"parts": [{"notes": "C4:1"}, {"notes": "C4+X9:2"}]})", "part 1: \"X9\" in"},
        {R"({"parts": [{"notes": "r:0"}]})", "\"r:0\" needs a length"}};
    // Parts are counted from zero, so the bad pitch in the second part is reported as part 1. Only
    // a fragment is compared, which leaves the rest of the wording free.
    for (const auto& [score, message] : cases) {
        MidiFile midi(90);
        std::string error;
        EXPECT_FALSE(MusicScore::ToMidi(Parse(score), midi, error)) << score;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST(EffectMaker, LayersBecomeCommandsAndOneMix) {
    const Json common = Parse(R"({"rate": 22050, "quality": 2})");
    std::vector<std::vector<std::string>> commands;
    std::string error;
    // The commands come in layer order: index 0 is the chain, 1 to 7 the bell, 8 and 9 the spoken
    // syllable, 10 the mix. The two speech commands leave one file for the mix, hence 1 + 7 + 1 =
    // 9 inputs below.
    ASSERT_TRUE(EffectMaker::Plan(
        "Chime", Parse(R"({"layers": ["synth 0.1 sine 440", {"bell": 660, "at": 0.5},
                            {"speak": "嘻", "voice": "cmn+f2"}], "chain": "reverb 20"})"),
        common, {"/out", "/work"}, commands, error))
        << error;
    // One for the chain, seven partials for the bell, two for the syllable, then the mix.
    ASSERT_EQ(commands.size(), 11u);
    const auto& mix = commands.back();
    EXPECT_EQ(mix[0], "sox");
    // With -m sox adds its inputs together; without it they would be played one after another.
    EXPECT_EQ(std::count(mix.begin(), mix.end(), "-m"), 1);
    const auto out = std::find(mix.begin(), mix.end(), "/out/Chime.ogg");
    ASSERT_NE(out, mix.end());
    // Every layer file goes into the mix before the output, the clip's chain after it.
    EXPECT_EQ(std::count_if(mix.begin(), out,
                            [](const std::string& a) {
                                return a.size() > 4 && a.substr(a.size() - 4) == ".wav";
                            }),
              9);
    EXPECT_EQ(*(out + 1), "reverb");
    EXPECT_EQ(commands[8][0], "espeak-ng");
    EXPECT_EQ(commands[8].back(), "嘻");  // the text is one argument, after "--"
}

TEST(EffectMaker, BadRecipesNameTheClipAndLayer) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"layers": []})", "Hit: no layers"},
        {R"({"layers": ["synth 1 sine 50", 3]})", "Hit: layer 1: a layer must be"},
        {R"({"layers": [{"speak": ""}]})", "Hit: layer 0: a spoken layer has no text"}};
    // The message starts with the clip's name, then gives the layer counted from zero. In the
    // second recipe the first layer is valid, so the number 3 is reported as layer 1.
    for (const auto& [recipe, message] : cases) {
        std::vector<std::vector<std::string>> commands;
        std::string error;
        EXPECT_FALSE(
            EffectMaker::Plan("Hit", Parse(recipe), Json::Object(), {"/o", "/w"}, commands, error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST(VoiceMaker, EachLineIsSpokenInHerVoiceAndThreatsSoundWorse) {
    const Json roster = Parse(R"({"voices": {"Mira": {"pitch": 72, "speed": 185}}})");
    const Json timbres = Parse(R"({"menace": ["Jump"], "menaceChain": "overdrive 5",
                                   "calmChain": "reverb 30",
                                   "students": {"Mira": {"variant": "f4", "chain": "pitch 150"}}})");
    // The first command speaks into a working file and the second makes the clip from it. Pitch
    // and speed come from the roster, the voice variant from the timbre file.
    const auto calm =
        VoiceMaker::Plan({"Mira", "Move", "Voice/Mira/Move1", "走吧"}, roster, timbres, "/a", "/w");
    ASSERT_EQ(calm.size(), 2u);
    const std::vector<std::string> speak = {"espeak-ng", "-v", "cmn+f4",       "-p", "72",  "-s",
                                            "185",       "-w", "/w/voice.wav", "--", "走吧"};
    EXPECT_EQ(calm[0], speak);
    // The order matters to sox: effects follow the output file and run from left to right, so her
    // own chain comes first, the calm chain next, and the level is set last on the finished sound.
    const std::vector<std::string> tail = {
        "/a/Voice/Mira/Move1.ogg", "pitch", "150", "reverb", "30", "norm", "-1"};
    // Only the end of the command is compared, which needs it to have at least these seven
    // arguments.
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), calm[1].end() - tail.size()));

    // Jump is listed under menace, so the same student gets the menace chain in place of the calm
    // one, not on top of it.
    const auto threat = VoiceMaker::Plan({"Mira", "Jump", "Voice/Mira/Jump1", "抓到你了"}, roster,
                                         timbres, "/a", "/w");
    EXPECT_NE(std::find(threat[1].begin(), threat[1].end(), "overdrive"), threat[1].end());
    EXPECT_EQ(std::find(threat[1].begin(), threat[1].end(), "reverb"), threat[1].end());

    // A student the timbre file does not know yet still speaks, in the default voice.
    const auto stranger =
        VoiceMaker::Plan({"Nova", "Move", "Voice/Nova/Move1", "嗯"}, roster, timbres, "/a", "/w");
    // Nova is missing from the roster as well, so her pitch, the argument after -p, falls back to
    // 50.
    EXPECT_EQ(stranger[0][2], "cmn+f2");
    EXPECT_EQ(stranger[0][4], "50");
}

TEST(VoiceMaker, ReadsEveryLineAndRefusesBadOnes) {
    const std::string fixtures = std::string(WENDRY_TEST_DIR) + "/fixtures/";
    // The same vector serves all three reads and is cleared between them, so that each count
    // stands for one folder.
    std::vector<VoiceMaker::Line> lines;
    std::string error;
    EXPECT_FALSE(VoiceMaker::ReadLines(fixtures + "voices", lines, error));
    EXPECT_NE(error.find("UAD_Broken.json: a Flee line needs its clip and its text"),
              std::string::npos)
        << error;
    // Files are read in name order: the good asset after the broken one is never reached.
    EXPECT_TRUE(lines.empty());

    lines.clear();
    ASSERT_TRUE(VoiceMaker::ReadLines(fixtures + "tips", lines, error)) << error;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].key, "Voice/Mira/Move1");
    EXPECT_EQ(lines[1].category, "Jump");
    // A tip is read by the narrator: its text is the key, its clip the value.
    EXPECT_EQ(lines[2].student, "Tip");
    EXPECT_EQ(lines[2].key, "Voice/Tip/Tablet1");
    EXPECT_EQ(lines[2].text, "按Q打开平板");

    lines.clear();
    // One clip outside Audio/ makes the whole read fail; it is not skipped in favour of the
    // remaining lines.
    EXPECT_FALSE(VoiceMaker::ReadLines(fixtures + "climb", lines, error));
    EXPECT_NE(error.find("is outside Audio/"), std::string::npos) << error;
}
