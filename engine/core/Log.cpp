/*
 * Keeps recent log lines in memory, echoes them to stderr if enabled and passes each to the
 * registered listeners. All of this state sits in one LogState reached through State.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace engine {

namespace {
struct LogState {
    std::vector<LogLine> lines;
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
    bool echo = true;
};
// Created on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, const std::string& text) {
    auto& s = State();
    LogLine line{level, text};
    s.lines.push_back(line);
    // Tests and long headless runs must not grow without bound.
    if (s.lines.size() > 20000) s.lines.erase(s.lines.begin(), s.lines.begin() + 10000);
    if (s.echo) std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
    // The copy also means that a listener added during the calls first hears the next line. Ids
    // only grow and the map is sorted, so listeners run in the order they were added.
    auto listeners = s.listeners;  // a listener may remove itself
    for (auto& [id, l] : listeners) l(line);
}

const std::vector<LogLine>& Log::Lines() { return State().lines; }
void Log::ClearLines() { State().lines.clear(); }

bool Log::Contains(const std::string& fragment, LogLevel level) {
    for (const auto& l : State().lines)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int Log::AddListener(Listener l) {
    auto& s = State();
    int id = s.nextId++;
    s.listeners[id] = std::move(l);
    return id;
}

void Log::RemoveListener(int id) { State().listeners.erase(id); }
void Log::SetEcho(bool toStderr) { State().echo = toStderr; }

}  // namespace engine
