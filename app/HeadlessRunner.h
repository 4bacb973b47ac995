#pragma once
#include <string>

#include "app/CommandLine.h"

class InputScript;
class TraceWriter;
namespace engine {
class AudioServer;
}

// Runs the game without window or sound device, at a fixed 60 frames a second, as fast as the
// CPU allows, driven by an optional input script and recorded by an optional trace. A broken
// asset, script, trace or save folder stops it with the file and what is wrong; SIGINT and SIGTERM
// end it between frames, with the trace's end line written.
class HeadlessRunner {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    static constexpr float kDefaultSeconds = 10.0f;

    // The process exit code: 0 on a finished run, 2 on bad input (script, data, save folder) or a
    // trace that cannot be written. After a stop signal the process ends by that signal instead.
    static int Run(const CommandLine& cl);
    static long FrameBudget(const CommandLine& cl);

private:
    static int RunFrames(const CommandLine& cl, InputScript& script, TraceWriter& trace);
    // Opens OpenAL Soft on its WAV writer; returns the settings file written for it, or ""
    // with the error.
    static std::string RecordAudioTo(engine::AudioServer& audio, const std::string& file,
                                     std::string& error);
};
