#pragma once
#include <cstdio>
#include <string>

#include "engine/core/Json.h"

// The JSON-lines record of a headless run: a "state" line once per game second, an "event" line
// per event sent, a "log" line per warning or error, a "night" line as each of a run's chained
// nights ends, and the closing "end" line. Night and end lines say how the night stood then. Each line is
// written whole; a failed write (a full disk) is kept as the trace's error for the runner.
class TraceWriter {
public:
    ~TraceWriter();
    bool Open(const std::string& file, std::string& error);
    bool isOpen() const { return out_ != nullptr; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // Call after every frame; writes a state line when a new game second has begun.
    void AfterFrame();
    void WriteState();
    void WriteNight(const std::string& outcome, long frames, unsigned long long seed);
    void WriteEnd(const std::string& outcome, long frames, unsigned long long seed);
    // Flushes and closes; false with the reason when any write failed. True when never opened.
    bool Close(std::string& error);

private:
    void Write(engine::Json line);
    void WriteOutcome(const char* kind, const std::string& outcome, long frames,
                      unsigned long long seed);
    void Detach();
    std::FILE* out_ = nullptr;
    std::string file_;
    std::string error_;
    int logListener_ = 0;
    long lastSecond_ = -1;
};
