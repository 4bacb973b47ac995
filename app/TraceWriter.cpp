/*
 * Turns a run into one JSON object per line of a file. Open hooks the log, the event manager and
 * the audio server once the file is open; their callbacks and the state and outcome writers all
 * pass through Write, which appends one line and keeps the first failure. Close unhooks before it
 * closes the file, because the callbacks capture this object and must not outlive it.
 */
#include "app/TraceWriter.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "campaign/NightLauncher.h"
#include "engine/audio/AudioServer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/EventManager.h"
#include "framework/GameRoot.h"
#include "ui/WndManager.h"
#include "units/PlayerController.h"
#include "units/StudentController.h"

using engine::Json;

namespace {
// Every line starts with the run's clock, which a pause does not stop, and its kind.
Json Line(const char* kind) {
    Json j = Json::Object();
    j.set("t", Json(engine::Time::unscaledTime()));
    j.set("kind", kind);
    return j;
}
}  // namespace

TraceWriter::~TraceWriter() {
    std::string ignored;
    Close(ignored);
}

void TraceWriter::Detach() {
    // An id of 0 stands for no listener, so a second call removes nothing.
    if (logListener_) engine::Log::RemoveListener(logListener_);
    logListener_ = 0;
    EventManager::SetMonitor(nullptr);
    if (engine::AudioServer* audio = engine::AudioServer::Current())
        audio->RecordStartedClips(false);
}

bool TraceWriter::Open(const std::string& file, std::string& error) {
    file_ = file;
    // Mode "w" empties an existing file. On failure nothing has been hooked yet and out_ stays
    // null, so a later Close has nothing to undo.
    out_ = std::fopen(file.c_str(), "w");
    if (!out_) {
        error = "--trace " + file + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    logListener_ = engine::Log::AddListener([this](const engine::LogLine& l) {
        if (l.level == engine::LogLevel::Info) return;
        Json j = Line("log");
        j.set("level", engine::Log::LevelName(l.level));
        j.set("text", l.text);
        Write(std::move(j));
    });
    EventManager::SetMonitor([this](const std::string& name, const std::string& payload) {
        Json j = Line("event");
        j.set("name", name);
        j.set("payload", payload.empty() ? Json() : Json(payload));
        Write(std::move(j));
    });
    if (engine::AudioServer* audio = engine::AudioServer::Current())
        audio->RecordStartedClips(true);
    return true;
}

void TraceWriter::Write(Json line) {
    // After one failed write every later line is dropped, so error_ keeps the first reason and no
    // line follows a torn one.
    if (!out_ || failed()) return;
    std::string s = line.Dump();
    s += '\n';
    if (std::fwrite(s.data(), 1, s.size(), out_) != s.size())
        error_ = "--trace " + file_ + ": cannot be written (" + std::strerror(errno) + ")";
}

bool TraceWriter::Close(std::string& error) {
    if (!out_) return true;
    Detach();
    // fwrite may only have filled the stream's buffer, so a full disk can first show up here. An
    // earlier error is kept over this one.
    if (std::fflush(out_) != 0 && !failed())
        error_ = "--trace " + file_ + ": cannot be written (" + std::strerror(errno) + ")";
    std::fclose(out_);
    out_ = nullptr;
    error = error_;
    return !failed();
}

void TraceWriter::AfterFrame() {
    // lastSecond_ starts at -1, so the first frame writes at once. After that a frame going from
    // 12.99 to 13.01 writes, and one that jumps from 12.9 to 14.1 writes a single line.
    if (static_cast<long>(std::floor(engine::Time::unscaledTime())) == lastSecond_) return;
    WriteState();
}

void TraceWriter::WriteState() {
    lastSecond_ = static_cast<long>(std::floor(engine::Time::unscaledTime()));
    Json j = Line("state");
    // These keys are set before FillTrace runs so that a state line carries them even when it
    // fills in nothing.
    j.set("hour24", Json());
    j.set("clock", Json());
    j.set("power", Json());
    j.set("usage", Json());
    j.set("windowState", EnumText<GameRoot::WindowState>::Name(GameRoot::GameState()));
    j.set("windows", WndManager::OpenWindows());
    j.set("night", Json());
    j.set("player", Json());
    j.set("students", Json::Array());
    j.set("areas", Json::Array());
    NightLauncher::FillTrace(j);
    j.set("player", PlayerController::TraceState());
    j.set("students", StudentController::TraceState());
    // The clips started since the last state line, in order.
    Json sounds = Json::Array();
    if (engine::AudioServer* audio = engine::AudioServer::Current())
        for (std::string& clip : audio->TakeStartedClips()) sounds.push_back(std::move(clip));
    j.set("sounds", std::move(sounds));
    Write(std::move(j));
}

void TraceWriter::WriteNight(const std::string& outcome, long frames, unsigned long long seed) {
    WriteOutcome("night", outcome, frames, seed);
}

void TraceWriter::WriteEnd(const std::string& outcome, long frames, unsigned long long seed) {
    WriteOutcome("end", outcome, frames, seed);
}

void TraceWriter::WriteOutcome(const char* kind, const std::string& outcome, long frames,
                               unsigned long long seed) {
    Json j = Line(kind);
    j.set("outcome", outcome);
    j.set("frames", Json(static_cast<std::int64_t>(frames)));
    // The seed is stored as a signed number, so one of 2^63 or more reads as negative: 2^64 - 1
    // becomes -1.
    j.set("seed", Json(static_cast<std::int64_t>(seed)));
    NightLauncher::FillEnd(j);
    Write(std::move(j));
}
