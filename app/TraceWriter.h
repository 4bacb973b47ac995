#pragma once
#include <cstdio>
#include <string>

#include "engine/core/Json.h"

// The JSON-lines record of a headless run: a "state" line once per game second, an "event" line
// per event sent, a "log" line per warning or error, and the closing "end" line.
class TraceWriter {
public:
    ~TraceWriter();
    bool Open(const std::string& file, std::string& error);
    bool isOpen() const { return out_ != nullptr; }

    // Call after every frame; writes a state line when a new game second has begun.
    void AfterFrame();
    void WriteState();
    void WriteEnd(const std::string& outcome, long frames, unsigned long long seed);

private:
    void Write(engine::Json line);
    std::FILE* out_ = nullptr;
    int logListener_ = 0;
    long lastSecond_ = -1;
};
