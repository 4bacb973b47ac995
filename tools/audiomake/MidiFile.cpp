/*
 * Builds a MIDI file as a byte string from tracks that each hold a flat list of raw channel
 * messages. AddTrack hands back the index that AddNote needs, so a part has to be started before
 * its notes go in. Bytes adds the tempo track and sorts copies of the event lists, so more notes
 * may still be added after it.
 */
#include "tools/audiomake/MidiFile.h"

#include <algorithm>
#include <cmath>

namespace {

// 480 becomes 83 60: seven bits at a time, lowest group first into buf, then written in reverse,
// with the top bit set on all but the last byte. Ten groups hold 64 bits.
void PutVarLen(std::string& out, std::uint64_t v) {
    std::uint8_t buf[10];
    int n = 0;
    buf[n++] = v & 0x7F;
    while (v >>= 7) buf[n++] = 0x80 | (v & 0x7F);
    while (n) out.push_back(static_cast<char>(buf[--n]));
}

void PutBig(std::string& out, std::uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutChunk(std::string& out, const char* id, const std::string& body) {
    out.append(id, 4);
    PutBig(out, static_cast<std::uint32_t>(body.size()), 4);
    out += body;
}

std::uint8_t Clamp7(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 127)); }

}  // namespace

int MidiFile::AddTrack(int channel, int program, int volume) {
    Track t{std::clamp(channel, 0, 15), {}};
    const std::uint8_t ch = static_cast<std::uint8_t>(t.channel);
    t.events.push_back({0, 0, {static_cast<std::uint8_t>(0xC0 | ch), Clamp7(program)}});
    t.events.push_back({0, 0, {static_cast<std::uint8_t>(0xB0 | ch), 7, Clamp7(volume)}});
    tracks_.push_back(std::move(t));
    return static_cast<int>(tracks_.size()) - 1;
}

void MidiFile::AddNote(int track, std::int64_t start, std::int64_t length, int key, int velocity) {
    Track& t = tracks_.at(static_cast<size_t>(track));
    const std::uint8_t ch = static_cast<std::uint8_t>(t.channel);
    // Velocity stops at 1 because a note-on with velocity 0 means note-off.
    t.events.push_back({start,
                        2,
                        {static_cast<std::uint8_t>(0x90 | ch), Clamp7(key),
                         static_cast<std::uint8_t>(std::clamp(velocity, 1, 127))}});
    // At least one tick long: at the same tick the note-off would sort ahead of its own note-on
    // and the note would hang.
    t.events.push_back({start + std::max<std::int64_t>(length, 1),
                        1,
                        {static_cast<std::uint8_t>(0x80 | ch), Clamp7(key), 0}});
}

std::string MidiFile::Bytes() const {
    std::string out, header;
    PutBig(header, 1, 2);
    PutBig(header, static_cast<std::uint32_t>(tracks_.size() + 1), 2);
    PutBig(header, kTicksPerBeat, 2);
    PutChunk(out, "MThd", header);

    std::string tempo;
    // 90 beats per minute gives 666667 microseconds per beat.
    const auto usPerBeat = static_cast<std::uint32_t>(std::lround(60e6 / bpm_));
    PutVarLen(tempo, 0);
    tempo += "\xFF\x51\x03";
    PutBig(tempo, usPerBeat, 3);
    PutVarLen(tempo, 0);
    // The explicit length keeps the closing zero byte, which a plain C string would drop.
    tempo += std::string("\xFF\x2F\x00", 3);
    PutChunk(out, "MTrk", tempo);

    for (const Track& t : tracks_) {
        std::vector<Event> events = t.events;
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
        });
        std::string body;
        std::int64_t at = 0;
        for (const Event& e : events) {
            PutVarLen(body, static_cast<std::uint64_t>(e.tick - at));
            at = e.tick;
            body.append(e.data.begin(), e.data.end());
        }
        PutVarLen(body, 0);
        body += std::string("\xFF\x2F\x00", 3);
        PutChunk(out, "MTrk", body);
    }
    return out;
}
