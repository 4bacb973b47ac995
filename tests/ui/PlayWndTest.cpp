#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Json.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "stb/stb_image.h"
#include "tests/ui/GameShot.h"
#include "tests/ui/ScriptedNight.h"
#include "tests/ui/UiFixture.h"
#include "tools/wndsprites/WndSprites.h"
#include "ui/PlayWnd.h"

namespace fs = std::filesystem;

namespace {

TEST_F(ScriptedNight, TheTabletButtonAndQRaiseAndLowerTheTabletWithItsUsage) {
    Run(R"({"at": 2.0, "click": "PlayWnd/monitoring"}
{"at": 4.0, "tap": "Q"}
{"at": 6.0, "tap": "Q"}
{"at": 6.1, "tap": "Q"}
)",
        9);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(Windows(At(1)), std::vector<std::string>{"PlayWnd"});
    EXPECT_FLOAT_EQ(At(1).find("usage")->asFloat(), 2);
    EXPECT_FLOAT_EQ(At(3).find("usage")->asFloat(), 3);  // the tablet draws one while it is up
    EXPECT_FLOAT_EQ(At(5).find("usage")->asFloat(), 2);  // Q lowered it
    // The second Q came while the tablet was still coming up, and was ignored.
    EXPECT_FLOAT_EQ(At(8).find("usage")->asFloat(), 3);
}

TEST_F(ScriptedNight, AClickOnAHiddenOrMissingNodeIsReportedByPath) {
    Run(R"({"at": 1.0, "click": "PlayWnd/nothing"}
)",
        2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("PlayWnd/nothing"), std::string::npos);
}

class PlayScreen : public UiFixture {};

TEST_F(PlayScreen, SanityTintsTheScreenAndTheDarkClosesIn) {
    struct Case {
        float san, tint, fogLum, monitorLum;
    };
    PlayWnd::Open();
    PlayWnd* w = PlayWnd::Instance();
    for (const Case& c :
         {Case{100, 0, 0, 1}, Case{50, 0.25f, 0.75f, 0.25f}, Case{0, 0.5f, 1.5f, -0.5f}}) {
        w->SetSan(c.san);
        const engine::Color tint = WndRootTool::GetImage(w->ui.sanBg.get())->color;
        EXPECT_FLOAT_EQ(tint.r, c.tint) << c.san;
        EXPECT_FLOAT_EQ(tint.a, c.tint) << c.san;
        EXPECT_FLOAT_EQ(WndManager::FogMaterial()->GetFloat("_Luminosity"), c.fogLum) << c.san;
        EXPECT_FLOAT_EQ(WndManager::MonitoMaterial()->GetFloat("_Luminosity"), c.monitorLum);
    }
}

TEST_F(PlayScreen, TheLabelsShowTheClockAndThePowerStore) {
    PlayWnd::Open();
    PlayWnd* w = PlayWnd::Instance();
    PlayWnd::CostPower(500);
    PlayWnd::RenovateUsage(3);
    EXPECT_EQ(WndRootTool::GetText(w->ui.TimeNumText.get())->text(), "12  PM");
    EXPECT_EQ(WndRootTool::GetText(w->ui.RemainText.get())->text(), w->RemainText);
    EXPECT_EQ(WndRootTool::GetText(w->ui.RemainCostText.get())->text(), "-500");
    EXPECT_EQ(WndRootTool::GetText(w->ui.UsageText.get())->text(), "5");
    EXPECT_FLOAT_EQ(WndRootTool::Fill(w->ui.UsageImage.get()), 0.5f);
}

TEST(WndSprites, TheCommittedSpritesAreWhatTheToolMakes) {
    const fs::path out =
        fs::temp_directory_path() / ("wendry_sprites_" + std::to_string(::getpid()));
    std::string error;
    ASSERT_TRUE(WndSprites::WriteAll(out.string(), error)) << error;
    for (const std::string& name : WndSprites::Names()) {
        auto read = [](const fs::path& f) {
            std::ifstream in(f, std::ios::binary);
            std::ostringstream ss;
            ss << in.rdbuf();
            return ss.str();
        };
        const std::string file = std::string(WndSprites::kFolder) + "/" + name + ".png";
        EXPECT_EQ(read(out / file), read(fs::path(WENDRY_DATA_DIR) / file))
            << file << " is stale: run wndsprites";
    }
    fs::remove_all(out);
}

bool White(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }
bool Yellow(int r, int g, int b) { return r > 200 && g > 160 && b < 120; }
bool Light(int r, int g, int b) { return r > 150 && g > 150 && b > 150; }

// The HUD over a real frame: the clock, the power readout and the tablet button show, and the
// touch buttons only with --touch.
TEST(PlayScreenShot, TheHudIsDrawnOverTheNight) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    Shot desk, touch;
    ASSERT_TRUE(TakeShot("--night Basic:1 --seconds 2", desk));
    EXPECT_GT(desk.Share(0.8f, 0.03f, 0.98f, 0.13f, White), 0.05);    // "12  PM"
    EXPECT_GT(desk.Share(0.03f, 0.78f, 0.08f, 0.88f, Yellow), 0.03);  // the power icon
    EXPECT_GT(desk.Share(0.07f, 0.78f, 0.2f, 0.88f, White), 0.05);    // the power left
    EXPECT_GT(desk.Share(0.88f, 0.84f, 0.96f, 0.95f, White), 0.005);  // the tablet button
    const float column[4] = {0.89f, 0.25f, 0.98f, 0.75f};  // the new layout's touch buttons
    EXPECT_LT(desk.Share(column[0], column[1], column[2], column[3], White), 0.01);
    ASSERT_TRUE(TakeShot("--night Basic:1 --seconds 2 --touch", touch));
    EXPECT_GT(touch.Share(column[0], column[1], column[2], column[3], White), 0.05);
    // The old layout: two fixed sticks, their knobs resting at the middle of their bases; the
    // new layout's sticks show only under a finger.
    Shot old;
    ASSERT_TRUE(TakeShot("--night Basic:1 --seconds 2 --touch", old, R"({"inputMode": 0})"));
    const float knobs[2][4] = {{0.155f, 0.57f, 0.178f, 0.615f}, {0.822f, 0.46f, 0.845f, 0.505f}};
    auto knob = [](int r, int g, int b) {
        return r > 110 && g > 110 && b > 110;
    };  // half-clear white
    for (const auto& k : knobs) {
        EXPECT_GT(old.Share(k[0], k[1], k[2], k[3], knob), 0.9) << k[0];
        EXPECT_LT(touch.Share(k[0], k[1], k[2], k[3], knob), 0.05) << k[0];
    }
    EXPECT_LT(old.Share(column[0], column[1], column[2], column[3], White), 0.01);
}

bool Lit(int r, int g, int b) { return r + g + b > 90; }

// The tablet over a real frame: the chosen camera's picture of its lit room, the minimap's
// camera numbers and the device buttons' texts, none of which the night view shows by itself.
TEST(PlayScreenShot, TheTabletShowsTheCameraFeedTheMinimapAndTheDevices) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const fs::path script =
        fs::temp_directory_path() / ("wendry_tablet_" + std::to_string(::getpid()) + ".jsonl");
    // Once the interlude card has given way to the night.
    std::ofstream(script) << "{\"at\": 1.5, \"tap\": \"Q\"}\n";
    Shot night, tablet;
    ASSERT_TRUE(TakeShot("--night Basic:1 --seconds 3", night));
    ASSERT_TRUE(TakeShot("--night Basic:1 --seconds 3 --script " + script.string(), tablet));
    fs::remove(script);
    const float feed[4] = {0.04f, 0.08f, 0.58f, 0.6f};
    EXPECT_LT(night.Share(feed[0], feed[1], feed[2], feed[3], Lit), 0.05);
    EXPECT_GT(tablet.Share(feed[0], feed[1], feed[2], feed[3], Lit), 0.3);
    EXPECT_GT(tablet.Share(0.62f, 0.26f, 0.96f, 0.62f, Light), 0.001);  // camera numbers
    EXPECT_GT(tablet.Share(0.15f, 0.65f, 0.48f, 0.74f, White), 0.01);   // device buttons
}

}  // namespace
