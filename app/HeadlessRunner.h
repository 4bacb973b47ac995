#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "app/CommandLine.h"

class Autopilot;
class InputScript;
class TraceWriter;
namespace engine {
class AudioServer;
}

// Runs the game without window or sound device, at a fixed 60 frames a second, as fast as the
// CPU allows, driven by an optional input script and recorded by an optional trace. A broken
// asset, script, trace or save folder stops it with the file and what is wrong; SIGINT and SIGTERM
// end it between frames, with the trace's end line written. With --nights it plays each night to
// its end and goes back through the title to the next, printing each night's outcome and the
// process's peak memory so far.
class HeadlessRunner {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    static constexpr float kDefaultSeconds = 10.0f;
    // How long a chained night's end may take to bring back the title (a win plays its dawn first).
    static constexpr float kReturnSeconds = 60.0f;

    // The process exit code: 0 on a finished run, 1 when a chained night never returned to the
    // title, 2 on bad input (script, data, save folder) or a trace that cannot be written. After a
    // stop signal the process ends by that signal instead.
    static int Run(const CommandLine& cl);
    static long FrameBudget(const CommandLine& cl);

private:
    // Why a stretch of frames stopped.
    enum class Halt { Done, Stopped, BrokenData, TraceFailed };
    // What the frames of one run share.
    struct Session {
        const CommandLine& cl;
        InputScript& script;
        TraceWriter& trace;
        std::chrono::steady_clock::time_point started;
        std::unique_ptr<Autopilot> pilot;  // null: nobody at the controls but the script
        long frames = 0;
        std::string error;
    };

    static int RunFrames(Session& s);
    static int RunNights(Session& s);
    // Steps frames until done() holds or `budget` more have run; Stopped on the script's quit,
    // a signal or the game quitting.
    static Halt Play(Session& s, long budget, const std::function<bool()>& done);
    // The exit code of a run that halted early, its end line written where there is one to write.
    static int Abort(Session& s, Halt halt);
    // False, with the reason after the flag's name, for a night that cannot start.
    static bool StartNight(Session& s, const std::string& night, const char* flag);
    static long PeakRssKb();
    // Opens OpenAL Soft on its WAV writer; returns the settings file written for it, or ""
    // with the error.
    static std::string RecordAudioTo(engine::AudioServer& audio, const std::string& file,
                                     std::string& error);
};
