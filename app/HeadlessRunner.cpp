#include "app/HeadlessRunner.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "app/GameBoot.h"
#include "app/InputScript.h"
#include "app/StopSignal.h"
#include "app/TraceWriter.h"
#include "autopilot/Autopilot.h"
#include "campaign/NightLauncher.h"
#include "engine/audio/AudioServer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/nav/NavigationServer.h"
#include "engine/platform/Application.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderServer.h"
#include "touch/AndroidInput.h"

namespace {
int Fail(const std::string& error) {
    std::fprintf(stderr, "wendry2: %s\n", error.c_str());
    return 2;
}
}  // namespace

std::string HeadlessRunner::RecordAudioTo(engine::AudioServer& audio, const std::string& file,
                                          std::string& error) {
    // OpenAL Soft reads its settings once, at first use: its file writer must be chosen first.
    const std::filesystem::path conf = std::filesystem::temp_directory_path() /
                                       ("wendry2-audio-" + std::to_string(::getpid()) + ".conf");
    std::ofstream(conf) << "[general]\nfrequency = 44100\nchannels = stereo\n[wave]\nfile = "
                        << std::filesystem::absolute(file).string() << "\n";
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
    if (audio.Init(engine::AudioServer::Backend::OpenAL) != engine::AudioServer::Backend::OpenAL) {
        std::filesystem::remove(conf);
        error = "--audio-out " + file + ": OpenAL Soft's file writer did not start";
        return "";
    }
    return conf.string();
}

long HeadlessRunner::FrameBudget(const CommandLine& cl) {
    // Without a length a night runs to its end; anything else runs the default length.
    if (cl.frames) return *cl.frames;
    if (cl.seconds) return static_cast<long>(*cl.seconds / kFrameTime + 0.5f);
    if (!cl.night.empty()) return static_cast<long>(4 * 3600 / kFrameTime);
    return static_cast<long>(kDefaultSeconds / kFrameTime);
}

int HeadlessRunner::Run(const CommandLine& cl) {
    InputScript script;
    std::string error;
    if (!cl.scriptFile.empty() && !script.Load(cl.scriptFile, error)) return Fail(error);
    // Silent until --audio-out asks for the file writer; the trace records the clips started.
    engine::AudioServer audio;
    TraceWriter trace;
    if (!cl.traceFile.empty() && !trace.Open(cl.traceFile, error)) return Fail(error);

    engine::RenderServer render(std::make_unique<engine::NullBackend>());
    engine::NavigationServer nav;
    const std::string audioConf =
        cl.audioFile.empty() ? "" : RecordAudioTo(audio, cl.audioFile, error);
    if (!cl.audioFile.empty() && audioConf.empty()) return Fail(error);
    StopSignal::Install();
    int rc = RunFrames(cl, script, trace);
    engine::Runtime::Get().Reset();
    // The file writer completes the WAV file when the device closes.
    audio.Shutdown();
    if (!audioConf.empty()) std::filesystem::remove(audioConf);
    // Closed before a caught signal ends the process, so the last line reaches the file.
    if (!trace.Close(error) && rc == 0) rc = Fail(error);
    StopSignal::Reraise();
    return rc;
}

int HeadlessRunner::RunFrames(const CommandLine& cl, InputScript& script, TraceWriter& trace) {
    std::string error;
    long frames = 0;
    auto stop = [&](const std::string& why) {
        if (trace.isOpen()) trace.WriteEnd("none", frames, cl.seed);
        return Fail(why);
    };
    AndroidInput::ShowTouch(cl.touch);
    if (!GameBoot::Start(cl.dataDir, cl.seed, error)) return stop(error);
    if (!cl.night.empty() && !NightLauncher::Start(cl.night, error)) {
        std::string broken;
        if (GameBoot::TakeBrokenData(broken)) error += "\n" + broken;
        return stop("--night: " + error);
    }

    const std::unique_ptr<Autopilot> pilot = Autopilot::Create(cl.autopilot);
    const long maxFrames = FrameBudget(cl);
    const bool untilNightEnds = !cl.night.empty() && !cl.frames && !cl.seconds;
    if (trace.isOpen()) trace.WriteState();
    // The file writer takes sound at the speed of a real device, so a recorded run keeps pace.
    const auto started = std::chrono::steady_clock::now();
    while (frames < maxFrames) {
        if (!script.Apply(engine::Time::unscaledTime())) break;
        if (pilot) pilot->Apply(engine::Time::unscaledTime());
        engine::Runtime::Step(kFrameTime);
        ++frames;
        if (!cl.audioFile.empty())
            std::this_thread::sleep_until(started +
                                          std::chrono::duration<double>(frames * kFrameTime));
        if (GameBoot::TakeBrokenData(error)) return stop(error);
        if (trace.isOpen()) trace.AfterFrame();
        if (trace.failed()) return Fail(trace.error());
        if (StopSignal::Pending() || engine::Application::IsQuitRequested()) break;
        if (untilNightEnds && NightLauncher::Outcome() != "none") break;
    }
    // A night cut short by a signal has no outcome.
    if (trace.isOpen())
        trace.WriteEnd(StopSignal::Pending() ? "none" : NightLauncher::Outcome(), frames, cl.seed);
    return 0;
}
