#include "app/HeadlessRunner.h"

#include <sys/resource.h>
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
#include "engine/core/Random.h"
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
    if (!cl.night.empty() || !cl.nights.empty()) return static_cast<long>(4 * 3600 / kFrameTime);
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
    Session session{cl, script, trace, std::chrono::steady_clock::now(), nullptr, 0, {}};
    int rc = RunFrames(session);
    engine::Runtime::Get().Reset();
    // The file writer completes the WAV file when the device closes.
    audio.Shutdown();
    if (!audioConf.empty()) std::filesystem::remove(audioConf);
    // Closed before a caught signal ends the process, so the last line reaches the file.
    if (!trace.Close(error) && rc == 0) rc = Fail(error);
    StopSignal::Reraise();
    return rc;
}

HeadlessRunner::Halt HeadlessRunner::Play(Session& s, long budget,
                                          const std::function<bool()>& done) {
    for (const long last = s.frames + budget; s.frames < last;) {
        if (!s.script.Apply(engine::Time::unscaledTime())) return Halt::Stopped;
        if (s.pilot) s.pilot->Apply(engine::Time::unscaledTime());
        engine::Runtime::Step(kFrameTime);
        ++s.frames;
        // The file writer takes sound at the speed of a real device, so a recorded run keeps pace.
        if (!s.cl.audioFile.empty())
            std::this_thread::sleep_until(s.started +
                                          std::chrono::duration<double>(s.frames * kFrameTime));
        if (GameBoot::TakeBrokenData(s.error)) return Halt::BrokenData;
        if (s.trace.isOpen()) s.trace.AfterFrame();
        if (s.trace.failed()) return Halt::TraceFailed;
        if (StopSignal::Pending() || engine::Application::IsQuitRequested()) return Halt::Stopped;
        if (done()) return Halt::Done;
    }
    return Halt::Done;
}

int HeadlessRunner::Abort(Session& s, Halt halt) {
    if (halt == Halt::TraceFailed) return Fail(s.trace.error());
    if (s.trace.isOpen()) s.trace.WriteEnd("none", s.frames, s.cl.seed);
    return Fail(s.error);
}

int HeadlessRunner::RunFrames(Session& s) {
    const CommandLine& cl = s.cl;
    AndroidInput::ShowTouch(cl.touch);
    if (!GameBoot::Start(cl.dataDir, cl.seed, s.error)) return Abort(s, Halt::BrokenData);
    if (!cl.nights.empty()) return RunNights(s);
    if (!cl.night.empty() && !StartNight(s, cl.night, "--night")) return Abort(s, Halt::BrokenData);

    s.pilot = Autopilot::Create(cl.autopilot);
    const bool untilNightEnds = !cl.night.empty() && !cl.frames && !cl.seconds;
    if (s.trace.isOpen()) s.trace.WriteState();
    const Halt halt = Play(s, FrameBudget(cl), [untilNightEnds] {
        return untilNightEnds && NightLauncher::Outcome() != "none";
    });
    if (halt == Halt::BrokenData || halt == Halt::TraceFailed) return Abort(s, halt);
    // A night cut short by a signal has no outcome.
    if (s.trace.isOpen())
        s.trace.WriteEnd(StopSignal::Pending() ? "none" : NightLauncher::Outcome(), s.frames,
                         cl.seed);
    return 0;
}

int HeadlessRunner::RunNights(Session& s) {
    const CommandLine& cl = s.cl;
    const long nightBudget = FrameBudget(cl);
    const long returnBudget = static_cast<long>(kReturnSeconds / kFrameTime);
    // A mistyped night late in the list is found before the first one plays.
    for (const std::string& night : cl.nights)
        if (!NightLauncher::Find(night, s.error)) {
            s.error = "--nights: " + s.error;
            return Abort(s, Halt::BrokenData);
        }
    if (s.trace.isOpen()) s.trace.WriteState();
    Halt halt = Halt::Done;
    for (size_t i = 0; i < cl.nights.size() && halt == Halt::Done; ++i) {
        const std::string& night = cl.nights[i];
        const std::uint64_t seed = cl.seed + i;
        if (i > 0) {
            // Back to the title as a player goes, then the next night from there. A won night may
            // have gone on to the campaign's next one first; that one is left for the title.
            halt = Play(s, returnBudget,
                        [] { return NightLauncher::AtTitle() || NightLauncher::LeaveForTitle(); });
            if (halt == Halt::Done && !NightLauncher::AtTitle())
                halt = Play(s, returnBudget, NightLauncher::AtTitle);
            if (halt != Halt::Done) break;
            if (!NightLauncher::AtTitle()) {
                std::fprintf(stderr,
                             "wendry2: --nights: night %zu (%s) did not return to the "
                             "title within %.0f s\n",
                             i, cl.nights[i - 1].c_str(), kReturnSeconds);
                if (s.trace.isOpen()) s.trace.WriteEnd("none", s.frames, cl.seed);
                return 1;
            }
            engine::Random::Seed(seed);
        }
        if (!StartNight(s, night, "--nights")) return Abort(s, Halt::BrokenData);
        // A fresh player each night, who knows nothing of the last; the title needs none.
        s.pilot = Autopilot::Create(cl.autopilot);
        const long first = s.frames;
        const auto wallStart = std::chrono::steady_clock::now();
        halt = Play(s, nightBudget, [] { return NightLauncher::Outcome() != "none"; });
        s.pilot.reset();
        if (halt == Halt::BrokenData || halt == Halt::TraceFailed) return Abort(s, halt);
        const std::string outcome = StopSignal::Pending() ? "none" : NightLauncher::Outcome();
        if (s.trace.isOpen()) s.trace.WriteNight(outcome, s.frames - first, seed);
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        std::printf("night %zu/%zu %s seed %llu: %s after %ld frames in %.1f s, peak RSS %ld kB\n",
                    i + 1, cl.nights.size(), night.c_str(), static_cast<unsigned long long>(seed),
                    outcome.c_str(), s.frames - first, wall, PeakRssKb());
        std::fflush(stdout);
    }
    if (halt == Halt::BrokenData || halt == Halt::TraceFailed) return Abort(s, halt);
    if (s.trace.isOpen())
        s.trace.WriteEnd(StopSignal::Pending() ? "none" : NightLauncher::Outcome(), s.frames,
                         cl.seed);
    return 0;
}

bool HeadlessRunner::StartNight(Session& s, const std::string& night, const char* flag) {
    if (NightLauncher::Start(night, s.error)) return true;
    std::string broken;
    if (GameBoot::TakeBrokenData(broken)) s.error += "\n" + broken;
    s.error = std::string(flag) + ": " + s.error;
    return false;
}

long HeadlessRunner::PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // kilobytes on Linux
}
