// Frame time at 1280 x 720 under a real GL context (Xvfb with Mesa in CI): a night of the game
// with the tablet up on a camera feed, against an empty frame (clear and present) measured in the
// same run. Run: xvfb-run -a -s "-screen 0 1920x1080x24" bench_windows [--shot FILE]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameBoot.h"
#include "campaign/NightLauncher.h"
#include "engine/audio/AudioServer.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavigationServer.h"
#include "engine/platform/Display.h"
#include "engine/render/GLBackend.h"
#include "engine/render/RenderServer.h"
#include "engine/render/SceneRenderer.h"
#include "map/MapRoot.h"
#include "ui/PlayWnd.h"

using namespace engine;

namespace {

constexpr int kW = 1280, kH = 720;
constexpr float kStep = 1.0f / 60;
Display* g_display = nullptr;
std::string g_shot;

// Times each frame (step, draw, swap, finish) and reports the median in milliseconds.
void TimeFrames(benchmark::State& state, RenderServer& server) {
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        g_display->PumpEvents();
        Runtime::Step(kStep);
        g_display->SwapBuffers();
        server.Finish();
        double d = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                       .count();
        ms.push_back(d);
        state.SetIterationTime(d / 1000.0);
    }
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
}

// No runtime reset between the two: it would also drop the UI server's frame hooks.
void BM_EmptyFrame(benchmark::State& state) {
    RenderServer server(std::make_unique<GLBackend>());
    server.SetScreenSize(kW, kH);
    NavigationServer nav;
    server.CreateCamera({});
    SceneRenderer::EnsureHook();
    TimeFrames(state, server);
}

void BM_TabletOnACameraFeed(benchmark::State& state) {
    RenderServer server(std::make_unique<GLBackend>());
    server.SetScreenSize(kW, kH);
    NavigationServer nav;
    AudioServer audio;
    SceneRenderer::EnsureHook();
    const auto save = std::filesystem::temp_directory_path() / "wendry_bench_windows";
    // A save whose display mode leaves the window alone, so the frame is timed at 720p.
    std::filesystem::create_directories(save);
    std::ofstream(save / "Wendry2Archives.json") << R"({"showMode": 3})";
    std::string error;
    if (!GameBoot::Start(save.string(), 1, error) || !NightLauncher::Start("Basic:1", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto step = [](int n) {
        for (int i = 0; i < n; ++i) {
            g_display->PumpEvents();
            Runtime::Step(kStep);
        }
    };
    for (int i = 0; i < 120 && !PlayWnd::State(); ++i) step(1);
    PlayWnd::Instance()->EntryMonito(true);
    step(60);
    if (MapRoot* mr = MapRoot::Instance()) mr->ToCamera(2);  // the music room's camera
    step(30);
    TimeFrames(state, server);
    step(1);  // read back before a swap leaves the buffer undefined
    if (!g_shot.empty() && !server.SaveScreenshot(g_shot, error))
        std::fprintf(stderr, "bench_windows: %s\n", error.c_str());
    Runtime::Get().Reset();
    std::filesystem::remove_all(save);
}

}  // namespace

BENCHMARK(BM_EmptyFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TabletOnACameraFeed)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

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
        std::fprintf(stderr, "bench_windows: no display (try xvfb-run): %s\n", error.c_str());
        return 0;
    }
    g_display = &display;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
