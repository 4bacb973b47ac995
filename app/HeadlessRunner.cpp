#include "app/HeadlessRunner.h"

#include <cstdio>
#include <memory>

#include "app/GameBoot.h"
#include "app/InputScript.h"
#include "app/TraceWriter.h"
#include "campaign/NightLauncher.h"
#include "engine/audio/AudioServer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderServer.h"

int HeadlessRunner::Run(const CommandLine& cl) {
    InputScript script;
    std::string error;
    if (!cl.scriptFile.empty() && !script.Load(cl.scriptFile, error)) {
        std::fprintf(stderr, "wendry2: %s\n", error.c_str());
        return 2;
    }
    TraceWriter trace;
    if (!cl.traceFile.empty() && !trace.Open(cl.traceFile, error)) {
        std::fprintf(stderr, "wendry2: %s\n", error.c_str());
        return 2;
    }

    engine::RenderServer render(std::make_unique<engine::NullBackend>());
    engine::AudioServer::Init(engine::AudioServer::Backend::Null);
    GameBoot::Start(cl.dataDir, cl.seed);
    if (!cl.night.empty() && !NightLauncher::Start(cl.night, error)) {
        std::fprintf(stderr, "wendry2: --night: %s\n", error.c_str());
        return 2;
    }

    // Without a length a night runs to its end; anything else runs the default length.
    long maxFrames = cl.frames           ? *cl.frames
                     : cl.seconds        ? static_cast<long>(*cl.seconds / kFrameTime + 0.5f)
                     : !cl.night.empty() ? static_cast<long>(4 * 3600 / kFrameTime)
                                         : static_cast<long>(kDefaultSeconds / kFrameTime);
    bool untilNightEnds = !cl.night.empty() && !cl.frames && !cl.seconds;
    long frames = 0;
    if (trace.isOpen()) trace.WriteState();
    while (frames < maxFrames) {
        if (!script.Apply(engine::Time::time())) break;
        engine::Runtime::Step(kFrameTime);
        ++frames;
        if (trace.isOpen()) trace.AfterFrame();
        if (engine::Application::IsQuitRequested()) break;
        if (untilNightEnds && NightLauncher::Outcome() != "none") break;
    }
    if (trace.isOpen()) trace.WriteEnd(NightLauncher::Outcome(), frames, cl.seed);
    engine::Runtime::Get().Reset();
    engine::AudioServer::Shutdown();
    return 0;
}
