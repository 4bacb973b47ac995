#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A Standard MIDI File (format 1) built in memory: one tempo track, then one track per part,
// each a list of timed events in ticks. Events of a track may be added out of order; they are
// sorted by time when written, note-offs before note-ons at the same tick so repeated notes
// restart cleanly.
class MidiFile {
public:
    static constexpr int kTicksPerBeat = 480;

    explicit MidiFile(double beatsPerMinute) : bpm_(beatsPerMinute) {}
    // Starts a part on a channel (9 is the drum kit) with a General MIDI program and a level.
    int AddTrack(int channel, int program, int volume);
    void AddNote(int track, std::int64_t start, std::int64_t length, int key, int velocity);
    std::string Bytes() const;

private:
    struct Event {
        std::int64_t tick;
        int order;  // note-offs first at the same tick
        std::vector<std::uint8_t> data;
    };
    struct Track {
        int channel;
        std::vector<Event> events;
    };
    double bpm_;
    std::vector<Track> tracks_;
};
