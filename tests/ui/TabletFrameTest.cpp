// The tablet's overlay under the real renderer: merging its draws must not change a pixel.
#include <gtest/gtest.h>

#include "campaign/NightLauncher.h"
#include "engine/render/OverlayBatcher.h"
#include "engine/ui/UIServer.h"
#include "map/MapRoot.h"
#include "tests/engine/render/GLTestWindow.h"
#include "tests/framework/RootFixture.h"
#include "ui/PlayWnd.h"

namespace {

constexpr int kW = 1280, kH = 720;

class TabletFrame : public RootFixture {
protected:
    void SetUp() override {
        std::string error;
        // GTEST_SKIP returns from SetUp at once, so on a machine without a display neither the
        // root nor the night is started.
        if (!window.Open(kW, kH, error)) GTEST_SKIP() << "no display: " << error;
        RootFixture::SetUp();
        NightLauncher::EnsureServices();
        ASSERT_TRUE(NightLauncher::Start("Basic:1", error)) << error;
        // Steps at most 30 frames, half a second of game time, and stops as soon as the play
        // window is open.
        for (int i = 0; i < 30 && !PlayWnd::State(); ++i) Frames(1, 1.0f / 60);
        ASSERT_TRUE(PlayWnd::State());
        PlayWnd::Instance()->EntryMonito(true);
        Frames(40, 1.0f / 60);
        ASSERT_NE(MapRoot::Instance()->ToCamera(2), nullptr);
        Frames(5, 1.0f / 60);
    }
    void TearDown() override {
        RootFixture::TearDown();
        // The server goes only after the root's teardown, so it still exists while the fixture
        // takes the game down.
        window.server.reset();
    }
    // The scene as it stands, redrawn under `overlay`.
    std::vector<std::uint8_t> Draw(const engine::DrawList2D& overlay) {
        window.server->SubmitOverlay(overlay);
        window.server->RenderFrame(kW, kH);
        int w = 0, h = 0;
        std::vector<std::uint8_t> px;
        EXPECT_TRUE(window.server->ReadFrame(w, h, px));
        EXPECT_EQ(w * h, kW * kH);
        EXPECT_EQ(window.backend->LastError(), "");
        return px;
    }
    static std::size_t Differing(const std::vector<std::uint8_t>& a,
                                 const std::vector<std::uint8_t>& b) {
        std::size_t n = 0;
        // Four bytes make a pixel; the first three are compared and the fourth is ignored. A pixel
        // counts once however many of its channels differ.
        for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
            n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        return n;
    }
    GLTestWindow window;
};

TEST_F(TabletFrame, MergedDrawsGiveTheSamePixelsAsOneDrawPerCommand) {
    engine::DrawList2D merged;
    engine::ui::UIServer::Get().BuildOverlay(merged);
    engine::OverlayBatcher batcher;
    batcher.Build(merged);
    // Ten commands may need at most four batches here. An empty list fails as well, since 0 is not
    // less than 0.
    ASSERT_LT(batcher.Batches().size() * 2, merged.commands.size()) << "nothing to merge";

    // The reference: every command alone behind its own scissor, each covering the whole screen,
    // so no two can merge and the scissor cuts nothing.
    engine::DrawList2D single = merged;
    for (std::size_t i = 0; i < single.commands.size(); ++i) {
        engine::DrawCommand2D& c = single.commands[i];
        c.clip = true;
        c.clipX = c.clipY = 0;
        // Command 0 gets width 1280, command 1 gets 1281 and so on, which makes each scissor
        // unique.
        c.clipW = kW + static_cast<int>(i);
        c.clipH = kH;
    }
    batcher.Build(single);
    ASSERT_EQ(batcher.Batches().size(), single.commands.size());

    const auto bare = Draw({});
    const auto reference = Draw(single);
    // At least a tenth of the 921600 pixels, 92160, must change. Without this check two blank
    // overlays would compare equal and prove nothing.
    EXPECT_GT(Differing(bare, reference), std::size_t(kW * kH / 10)) << "the overlay drew nothing";
    EXPECT_EQ(Differing(reference, Draw(merged)), 0u);
}

}  // namespace
