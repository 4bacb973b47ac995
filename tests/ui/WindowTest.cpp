/*
 * Checks how windows open and close, how a jump button drives them, and how the window manager
 * changes its monitor and fog materials. The fixture puts a step-counting window and a button on
 * the canvas; Bind joins them with a jump and runs Init, so it has to come before the click.
 * Opening and closing go through the static WndState, and the counters tell which of the window's
 * own steps ran. The later tests work on the manager that UiFixture has set up and run frames to
 * move its timers.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "tests/ui/UiFixture.h"
#include "ui/PlayWnd.h"
#include "ui/WindowRoot.h"

namespace {

// A window that counts its steps.
class CountingWnd : public WindowRoot<CountingWnd> {
public:
    // Separate counters let a test tell a node that was merely hidden from a window that was
    // closed through UnInitWnd.
    int first = 0, opened = 0, closed = 0;
    void FirstInitWnd() override { ++first; }
    void InitWnd() override { ++opened; }
    void UnInitWnd() override { ++closed; }
};

class WindowTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        engine::Node* canvas = WndManager::Instance()->canvas.get();
        wndNode = engine::ui::UIFactory::Stretch(canvas, "CountingWnd")->node();
        wnd = wndNode->AddComponent<CountingWnd>();
        jumpButton = engine::ui::UIFactory::LabelledButton(canvas, "jump", "跳转", {0, 0},
                                                           {100, 40}, engine::Color::white())
                         ->node();
        // The window starts hidden, so the first WndState(true) is a real opening and runs
        // InitWnd.
        wndNode->SetActive(false);
    }
    // A jump from the button to the counting window, bound as Init binds it.
    void Bind(bool state, const std::string& anim, float delay) {
        // An animated jump names a state in animName, so the window needs an animator that has an
        // Out state to play.
        engine::AnimController c;
        c.clips = {{"Out", 1}};
        engine::AnimLayer base;
        base.states = {{"Idle", "", 1, true, "", {}}, {"Out", "Out", 1, false, "", {}}};
        c.layers = {base};
        wndNode->AddComponent<engine::Animator>()->SetController(c);
        JumpInfo j;
        j.button.node = engine::Handle<engine::Node>(jumpButton);
        j.window.node = engine::Handle<engine::Node>(wndNode);
        j.state = state;
        j.animName = anim;
        j.delayTime = delay;
        // The jump is added before Init, because Init is what ties the listed buttons to their
        // windows.
        wnd->Jump.push_back(j);
        wnd->Init();
    }
    engine::Node* wndNode = nullptr;
    engine::Node* jumpButton = nullptr;
    CountingWnd* wnd = nullptr;
};

// Repeating a state must do nothing: two openings leave opened at 1 and two closings leave closed
// at 1. FirstInitWnd belongs to Init and has already run before the first opening.
TEST_F(WindowTest, OpeningAnOpenWindowOrClosingAClosedOneRunsNoStep) {
    wnd->Init();
    EXPECT_EQ(wnd->first, 1);
    CountingWnd::WndState(true);
    CountingWnd::WndState(true);
    EXPECT_EQ(wnd->opened, 1);
    EXPECT_TRUE(CountingWnd::State());
    CountingWnd::WndState(false);
    CountingWnd::WndState(false);
    EXPECT_EQ(wnd->closed, 1);
    EXPECT_FALSE(CountingWnd::State());
}

// One press of a jump button and what must follow. shownAfterPress is checked before any frame
// runs, shownLater after one second, and closes is the expected number of UnInitWnd calls.
struct JumpCase {
    const char* name;
    bool state;
    const char* anim;
    float delay;
    bool shownAfterPress, shownLater;
    int closes;
};

class JumpTest : public WindowTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpTest, OpensOrClosesItsTarget) {
    const JumpCase& c = GetParam();
    Bind(c.state, c.anim, c.delay);
    // A closing jump needs an open window to act on; an opening one starts from the hidden window.
    if (!c.state) CountingWnd::WndState(true);
    jumpButton->GetComponent<engine::ui::Button>()->Click();
    EXPECT_EQ(wndNode->activeSelf(), c.shownAfterPress);
    // Sixty frames, enough for the longest delay in the table, 0.5 s, to run out.
    Seconds(1);
    EXPECT_EQ(wndNode->activeSelf(), c.shownLater);
    EXPECT_EQ(wnd->closed, c.closes);
}

// The last argument turns each case's name into part of the test's name, so the names must be
// unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Jumps, JumpTest,
    ::testing::Values(JumpCase{"Open", true, "", 0, true, true, 0},
                      JumpCase{"PlainClose", false, "", 0, false, false, 1},
                      // Animated with no delay: the animation plays, the node stays.
                      JumpCase{"AnimatedCloseStays", false, "Out", 0, true, true, 0},
                      // Animated and delayed: hidden later, without the window's close step.
                      JumpCase{"AnimatedCloseHidesLater", false, "Out", 0.5f, true, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The delayed jump hides the node without running UnInitWnd. If opening relied on that step to
// know the window was closed, it would be skipped here; instead opened goes from 1 before the
// press to 2 after it.
TEST_F(WindowTest, AWindowHiddenByADelayedJumpOpensAgainWithItsOpenStep) {
    Bind(false, "Out", 0.5f);
    CountingWnd::WndState(true);
    jumpButton->GetComponent<engine::ui::Button>()->Click();
    Seconds(1);
    ASSERT_FALSE(wndNode->activeSelf());
    CountingWnd::WndState(true);
    EXPECT_EQ(wnd->opened, 2);
}

TEST_F(WindowTest, TheManagerSetsUpEveryWindowHiddenButTheTitleAndListsTheOpenOnes) {
    EXPECT_FALSE(PlayWnd::State());
    ASSERT_EQ(WndManager::OpenWindows().size(), 1u);
    EXPECT_EQ(WndManager::OpenWindows()[0].asString(), "FrontWnd");
    // The title is closed before PlayWnd opens, so the list swaps one name for the other and its
    // size stays 1.
    WndManager::OpenWnd("FrontWnd", false);
    PlayWnd::Open();
    const engine::Json open = WndManager::OpenWindows();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].asString(), "PlayWnd");
    EXPECT_TRUE(WndManager::Feature()->active());
}

TEST_F(WindowTest, NoiseBandsAndLightFlickerStepEveryThreeTenthsOfASecond) {
    engine::Material* monitor = WndManager::MonitoMaterial();
    engine::Material* fog = WndManager::FogMaterial();
    ASSERT_TRUE(monitor && fog);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(monitor->GetFloat("_Top1"), 0);  // not yet
    // One long frame still steps once.
    Frames(1, 2.0f);
    const float top1 = monitor->GetFloat("_Top1"), down1 = monitor->GetFloat("_Down1");
    EXPECT_GE(top1, 0.3f);
    EXPECT_LT(top1, 1.0f);
    // The second value is bounded relative to the first, from 0.25 below it to 0.6 above; the 1e-4
    // absorbs rounding in the subtraction.
    EXPECT_GE(down1 - top1, -0.25f - 1e-4f);
    EXPECT_LT(down1 - top1, 0.6f);
    // Each round runs 18 frames, one step of the flicker, so 40 rounds sample many random values.
    // The light is either out or at least 0.6, with nothing in between.
    for (int i = 0; i < 40; ++i) {
        Seconds(0.3f);
        const float v = fog->GetFloat("_LightValue");
        EXPECT_TRUE(v == 0 || (v >= 0.6f && v <= 1)) << v;
    }
}

TEST_F(WindowTest, TheMonitorLookFollowsTheFeatureStateAndTheGameType) {
    engine::Material* m = WndManager::MonitoMaterial();
    struct Look {
        WndManager::FeatureState state;
        float noise, luminosity, bar, flow;
    };
    const Look looks[] = {{WndManager::FeatureState::Front, 0.1f, 0.7f, 1, 1},
                          {WndManager::FeatureState::Custom, 0.05f, 0.8f, 0, 1},
                          {WndManager::FeatureState::Normal, 0.15f, 1.0f, 1, 1},
                          {WndManager::FeatureState::TimeStop, 0.03f, 1, 0, 0},
                          {WndManager::FeatureState::Close, 0.03f, 1, 0, 0}};
    // No frame runs between SetFeature and the reads, so the whole look must be applied within the
    // call. TimeStop and Close share one look, which is why featureState is checked as well.
    for (const Look& l : looks) {
        WndManager::SetFeature(l.state);
        EXPECT_FLOAT_EQ(m->GetFloat("_NoiseIntensity"), l.noise) << static_cast<int>(l.state);
        EXPECT_FLOAT_EQ(m->GetFloat("_Luminosity"), l.luminosity) << static_cast<int>(l.state);
        EXPECT_FLOAT_EQ(m->GetFloat("_UseBar"), l.bar);
        EXPECT_FLOAT_EQ(m->GetFloat("_UseFlowLight"), l.flow);
        EXPECT_EQ(WndManager::featureState, l.state);
    }
    // The sweep ends where the game type current at its last tick says, however it began.
    GameRoot::SetNowGameType(GameRoot::GameType::Normal);
    // The type changes half a second into the sweep. After 1.5 s more the scale must be Terror's
    // 1, and a full sweep back to Normal must bring it to 0.
    Seconds(0.5f);
    GameRoot::SetNowGameType(GameRoot::GameType::Terror);
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Scale"), 1);
    GameRoot::SetNowGameType(GameRoot::GameType::Normal);
    Seconds(1.5f);
    EXPECT_NEAR(m->GetFloat("_Scale"), 0, 1e-5f);
}

}  // namespace
