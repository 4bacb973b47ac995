#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "campaign/NightLauncher.h"
#include "engine/audio/AudioServer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavigationServer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderServer.h"
#include "framework/EventManager.h"
#include "tests/framework/SaveFolder.h"
#include "ui/PlayWnd.h"

// One whole headless night on the building: from the launcher to the win at 6 AM, 60 frames a
// second. The map load is outside the measured part. Argument 1 draws through the null renderer as
// the headless runner does; 0 runs the game without any renderer.
// Seeded so that every repetition plays the same whole night: an idle player survives this one, and
// a night lost early would measure a fraction of the work.
constexpr std::uint64_t kWinningSeed = 49;

static void BM_WholeNight(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Resources::SetRoot(WENDRY_DATA_DIR);
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh save each night: a loss records jump kills, and a player's save would change
        // who comes and how sane they start.
        SaveFolder save;
        engine::Runtime::Get().Reset();
        EventManager::Clear();
        engine::NavigationServer nav;
        engine::AudioServer audio;
        std::unique_ptr<engine::RenderServer> render;
        if (state.range(0))
            render =
                std::make_unique<engine::RenderServer>(std::make_unique<engine::NullBackend>());
        engine::Random::Seed(kWinningSeed);
        std::string error;
        if (!NightLauncher::Start("Basic:1", error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        for (int i = 0; i < 10 && !PlayWnd::State(); ++i) engine::Runtime::Step(1.0f / 60);
        state.ResumeTiming();
        long frames = 0;
        while (!PlayWnd::alreadyEnd && frames < 60 * 600) {
            engine::Runtime::Step(1.0f / 60);
            ++frames;
        }
        state.PauseTiming();
        state.counters["frames"] = static_cast<double>(frames);
        if (NightLauncher::Outcome() != "win") {
            state.SkipWithError(("the night ended in " + NightLauncher::Outcome()).c_str());
            return;
        }
        engine::Runtime::Get().Reset();
        render.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WholeNight)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
