// What the UI costs per frame: laying out a paragraph of Chinese text, and building the overlay
// of the whole demo window (layout groups, labels, fills) every frame.
#include <benchmark/benchmark.h>

#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIServer.h"
#include "tools/uidemo/UIDemo.h"

using namespace engine;
using namespace engine::ui;

static void BM_LayoutChineseParagraph(benchmark::State& state) {
    GlyphAtlas* atlas = UIServer::Get().Atlas();
    if (!atlas) {
        state.SkipWithError("no Chinese font");
        return;
    }
    // Parsed once, outside the loop, so only the layout is timed.
    const auto runs = RichText::Parse(
        "你感到光充满了身体(交还给<color=#881015>Velquin</color>)\n追忆模式已解锁，您可以在此模式重新进行某一夜的游玩。"
        "惧怕闪光，快朝他反复开关手电筒；惧怕噪音，快开启广播/声呐；惧怕寒冷，快降低房间温度。",
        Color::white());
    // At size 32 a full-width character takes about 32 units, so a 600 wide box holds some 18 to a
    // line and the paragraph has to wrap.
    TextSettings s;
    s.fontSize = 32;
    s.boxWidth = 600;
    s.boxHeight = 400;
    for (auto _ : state) benchmark::DoNotOptimize(TextLayout::Layout(runs, *atlas, s).lineCount);
}
BENCHMARK(BM_LayoutChineseParagraph);

static void BM_DemoWindowOverlay(benchmark::State& state) {
    Runtime::Get().Reset();
    Resources::SetRoot(WENDRY_DATA_DIR);
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    if (!UIDemo::Build(canvas)) {
        state.SkipWithError("demo layout did not build");
        return;
    }
    // The same list is handed to every iteration, so its construction is not part of the time.
    DrawList2D list;
    for (auto _ : state) {
        // Layout goes first so that the overlay is built from current positions. Nothing in the
        // window changes between iterations, so the figure is for a window at rest, not one whose
        // texts or sizes are being altered.
        UIServer::Get().UpdateLayout();
        UIServer::Get().BuildOverlay(list);
        benchmark::DoNotOptimize(list.vertices.size());
    }
    Runtime::Get().Reset();
}
BENCHMARK(BM_DemoWindowOverlay);

BENCHMARK_MAIN();
