// One frame of the loop with 1,000 live behaviours, 50 repeating timers and 50 movers.
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "framework/GameRoot.h"

namespace {

// The two callbacks pull against each other so the value stays bounded however many frames run: 0
// becomes 1, then 0.999, and it settles near 999, where adding 1 and taking a thousandth cancel
// out.
class Spinner : public engine::Behaviour {
public:
    float angle = 0;
    void Update() override { angle += 1.0f; }
    void LateUpdate() override { angle *= 0.999f; }
};

void BM_Frame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime::Get().Reset();
    engine::Resources::SetRoot(WENDRY_DATA_DIR);
    engine::Node::Create("GameRoot")->AddComponent<GameRoot>();
    engine::Node* world = engine::Node::Create("World");
    // These 999 and the GameRoot make up the 1,000.
    for (int i = 0; i < 999; ++i) engine::Node::Create("S", world)->AddComponent<Spinner>();
    int fired = 0;
    // Intervals run from 0.05 to 0.099 s, so the timers fall due on different frames, about every
    // 3 to 6. The repeat count is too large to run out. The callbacks hold a reference to the
    // local counter, so no step may run after this function returns.
    for (int i = 0; i < 50; ++i)
        GameRoot::CreateTimer([&] { ++fired; }, 0.05f + i * 0.001f, 1 << 30);
    std::vector<engine::Node*> movers;
    for (int i = 0; i < 50; ++i) movers.push_back(engine::Node::Create("M", world));
    float dir = 1;
    engine::Runtime::Step(1.0f / 60);
    int frame = 0;
    for (auto _ : state) {
        // Movers are restarted now and then so that 50 are always travelling.
        if (frame++ % 120 == 0) {
            // Flipped before use: the first batch gets -50 and -90, the next +50 and +90.
            dir = -dir;
            for (auto* m : movers)
                GameRoot::CreateMover<engine::Node>(m, {dir * 50, 0, 0}, {0, dir * 90, 0}, 1.0f);
        }
        engine::Runtime::Step(1.0f / 60);
    }
    benchmark::DoNotOptimize(fired);
    engine::Runtime::Get().Reset();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
