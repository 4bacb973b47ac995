// Frame time at 1280 x 720 under a real GL context (Xvfb with Mesa in CI): a night of the game
// with the tablet up on a camera feed, against an empty frame (clear and present) measured in the
// same run. Run: xvfb-run -a -s "-screen 0 1920x1080x24" bench_windows [--shot FILE]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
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
#include "map/MapRoot.h"
#include "ui/PlayWnd.h"

using namespace engine;

namespace {

constexpr int kW = 1280, kH = 720;
constexpr float kStep = 1.0f / 60;
Display* g_display = nullptr;
// One server for the whole run, as in the game: the UI keeps its textures (glyph atlas, sprites)
// across benchmark repetitions, and a server made anew for each would not hold them.
RenderServer* g_server = nullptr;
std::string g_shot;
std::filesystem::path g_save;

// Times each frame (step, draw, swap, finish) and reports the median in milliseconds, with the
// median CPU time of the whole process (the software rasteriser's threads too): on a shared
// machine that moves less than the wall clock.
void TimeFrames(benchmark::State& state) {
    std::vector<double> ms, cpu;
    for (auto _ : state) {
        timespec c0;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
        auto t0 = std::chrono::steady_clock::now();
        g_display->PumpEvents();
        Runtime::Step(kStep);
        g_display->SwapBuffers();
        g_server->Finish();
        double d = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                       .count();
        ms.push_back(d);
        timespec c1;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
        cpu.push_back((c1.tv_sec - c0.tv_sec) * 1e3 + (c1.tv_nsec - c0.tv_nsec) / 1e6);
        state.SetIterationTime(d / 1000.0);
    }
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    std::nth_element(cpu.begin(), cpu.begin() + cpu.size() / 2, cpu.end());
    state.counters["cpu_ms"] = cpu[cpu.size() / 2];
}

void StepFrames(int n) {
    for (int i = 0; i < n; ++i) {
        g_display->PumpEvents();
        Runtime::Step(kStep);
    }
}

// Runs before the night is booted: a clear and present with nothing in the scene.
void BM_EmptyFrame(benchmark::State& state) {
    const RenderId camera = g_server->CreateCamera({});
    TimeFrames(state);
    g_server->DestroyCamera(camera);
}

// The night is booted once and the tablet raised on the music room's camera; later repetitions
// carry on from the same night.
bool BootTabletNight(std::string& error) {
    g_save = std::filesystem::temp_directory_path() / "wendry_bench_windows";
    // A save whose display mode leaves the window alone, so the frame is timed at 720p.
    std::filesystem::create_directories(g_save);
    std::ofstream(g_save / "Wendry2Archives.json") << R"({"showMode": 3})";
    if (!GameBoot::Start(g_save.string(), 1, error) || !NightLauncher::Start("Basic:1", error))
        return false;
    for (int i = 0; i < 120 && !PlayWnd::State(); ++i) StepFrames(1);
    if (!PlayWnd::State()) {
        error = "the play screen never opened";
        return false;
    }
    PlayWnd::Instance()->EntryMonito(true);
    StepFrames(60);
    if (MapRoot* mr = MapRoot::Instance()) mr->ToCamera(2);
    StepFrames(30);
    return true;
}

void BM_TabletOnACameraFeed(benchmark::State& state) {
    static std::string bootError;
    static const bool booted = BootTabletNight(bootError);
    if (!booted) {
        state.SkipWithError(bootError.c_str());
        return;
    }
    TimeFrames(state);
    StepFrames(1);  // read back before a swap leaves the buffer undefined
    std::string error;
    if (!g_shot.empty() && !g_server->SaveScreenshot(g_shot, error))
        std::fprintf(stderr, "bench_windows: %s\n", error.c_str());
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
    RenderServer server(std::make_unique<GLBackend>());
    server.SetScreenSize(kW, kH);
    g_server = &server;
    NavigationServer nav;
    AudioServer audio;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Runtime::Get().Reset();
    if (!g_save.empty()) std::filesystem::remove_all(g_save);
    return 0;
}
