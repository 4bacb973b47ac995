// Frame time at 1280 x 720 under a real GL context (Xvfb with Mesa in CI): the showcase room with
// the surveillance picture shown on the tablet, against an empty frame (clear and present) as the
// floor. Run: xvfb-run -a -s "-screen 0 1920x1080x24" bench_render
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/GLBackend.h"
#include "engine/render/NullBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderServer.h"
#include "engine/render/SceneRenderer.h"
#include "tools/showcase/Showcase.h"

using namespace engine;

namespace {

constexpr int kW = 1280, kH = 720;
Display* g_display = nullptr;
std::string g_shot;  // --shot FILE: the last frame with the surveillance picture, to look at

// Times each frame (draw, swap, finish) and reports the median in milliseconds.
void TimeFrames(benchmark::State& state, RenderServer& server,
                const std::function<void()>& before) {
    std::vector<double> ms;
    rusage r0;
    getrusage(RUSAGE_SELF, &r0);
    long frames = 0;
    for (auto _ : state) {
        ++frames;
        auto t0 = std::chrono::steady_clock::now();
        before();
        SceneRenderer::Frame(1.0f / 60);
        g_display->SwapBuffers();
        server.Finish();
        auto t1 = std::chrono::steady_clock::now();
        double d = std::chrono::duration<double, std::milli>(t1 - t0).count();
        ms.push_back(d);
        state.SetIterationTime(d / 1000.0);
    }
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["draws"] = server.LastFrame().draws;
    state.counters["triangles"] = server.LastFrame().triangles;
    // A software rasteriser draws on every core: its cost shows in the whole process's CPU time.
    rusage r1;
    getrusage(RUSAGE_SELF, &r1);
    auto ms_of = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    double cpu = ms_of(r1.ru_utime) - ms_of(r0.ru_utime) + ms_of(r1.ru_stime) - ms_of(r0.ru_stime);
    state.counters["all_threads_cpu_ms"] = cpu / static_cast<double>(frames);
}

void BM_EmptyFrame(benchmark::State& state) {
    Runtime::Get().Reset();
    RenderServer server(std::make_unique<GLBackend>());
    server.SetScreenSize(kW, kH);
    server.CreateCamera({});
    TimeFrames(state, server, [] {});
}

void BM_ShowcaseWithSurveillance(benchmark::State& state) {
    Runtime::Get().Reset();
    RenderServer server(std::make_unique<GLBackend>());
    server.SetScreenSize(kW, kH);
    engine::Resources::SetRoot(WENDRY_DATA_DIR);  // the furniture looks are data
    Showcase::Scene scene = Showcase::Build();
    for (int i = 0; i < 3; ++i) Runtime::Step(1.0f / 60);  // wake everything
    // Time the smoke at its full height, not the first seconds of its rise: otherwise the median
    // would depend on how long the run is.
    ParticleSystem::SyncAll();
    for (int i = 0; i < 8 * 60; ++i) server.Update(1.0f / 60);
    std::uint32_t tex = scene.surveillance->targetTexture();
    DrawList2D tablet;  // the camera picture in the lower right, as the tablet shows it
    const float x0 = 760, y0 = 400, x1 = 1240, y1 = 670;
    tablet.vertices = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
    tablet.indices = {0, 1, 2, 0, 2, 3};
    tablet.commands = {{tex, 0, 6}};
    TimeFrames(state, server, [&] {
        scene.surveillance->Render();
        server.SubmitOverlay(tablet);
    });
    std::string error;
    if (!g_shot.empty() && !server.SaveScreenshot(g_shot, error))
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
    Runtime::Get().Reset();
}

// The same room headless: what drawing costs a simulation run that has no GPU.
void BM_ShowcaseHeadless(benchmark::State& state) {
    Runtime::Get().Reset();
    RenderServer server(std::make_unique<NullBackend>());
    server.SetScreenSize(kW, kH);
    engine::Resources::SetRoot(WENDRY_DATA_DIR);  // the furniture looks are data
    Showcase::Scene scene = Showcase::Build();
    for (int i = 0; i < 3; ++i) Runtime::Step(1.0f / 60);
    for (auto _ : state) {
        scene.surveillance->Render();
        SceneRenderer::Frame(1.0f / 60);
    }
    Runtime::Get().Reset();
}

}  // namespace

BENCHMARK(BM_ShowcaseHeadless)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ShowcaseWithSurveillance)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--shot") g_shot = argv[i + 1];
    Display display;
    DisplayOptions o;
    o.width = kW;
    o.height = kH;
    std::string error;
    if (!display.Open(o, error)) {
        // Without a display only the headless case can run.
        std::fprintf(stderr, "bench_render: no display (try xvfb-run), GL frames skipped: %s\n",
                     error.c_str());
        benchmark::RunSpecifiedBenchmarks("Headless");
        benchmark::Shutdown();
        return 0;
    }
    g_display = &display;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
