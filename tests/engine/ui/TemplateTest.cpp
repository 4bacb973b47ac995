/*
 * Builds UI windows from JSON layouts held in the test fixtures and checks the widgets that
 * result. A layout goes through Resources and Template into a node tree under the fixture's
 * canvas, and the tests then find widgets by path and compare their state with the data. Scripted
 * clicks, raw pointer events and stepped frames drive the built tree. The last test covers faulty
 * input, where the outcome is either a null result with an error text or a usable node with a line
 * in the log.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIAnimation.h"
#include "engine/ui/UIScript.h"

using namespace engine;
using namespace engine::ui;

class TemplateTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // Layout and image paths in these tests are relative to this root, so it must be set
        // before anything is loaded.
        Resources::SetRoot(std::string(WENDRY_TEST_DIR) + "/fixtures");
        // The log outlives a single test, so it is emptied here; otherwise Log::Contains could
        // match a line left by an earlier test.
        Log::ClearLines();
    }
    // Returns the message of a build that must fail. The JSON itself has to load, so the fault
    // lies in the layout's content and not in its syntax. The resolved file path is passed along
    // with the parsed data so that the message can name the file.
    std::string BuildError(const std::string& path) {
        Json j;
        std::string error;
        EXPECT_TRUE(Resources::LoadJson(path, j, error)) << error;
        EXPECT_EQ(Template::Build(j, Resources::FileFor(path), canvasNode, nullptr, error),
                  nullptr);
        return error;
    }
};

TEST_F(TemplateTest, WindowLayoutBuildsEveryWidgetFromData) {
    Node* wnd = Resources::Instantiate("UI/TestWnd", canvasNode);
    ASSERT_NE(wnd, nullptr);

    auto* title = wnd->Find("title")->GetComponent<Text>();
    const auto runs = title->Runs();
    // A colour tag in the middle of the title gives three runs: before, inside and after it. The
    // assertion stops the test before runs[1] is read out of range.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].color, Color(0x88 / 255.0f, 0x10 / 255.0f, 0x15 / 255.0f));
    EXPECT_EQ(title->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(title->fontSize, 40);

    auto* power = wnd->Find("power")->GetComponent<Image>();
    ASSERT_NE(power->sprite(), nullptr);
    EXPECT_EQ(power->sprite()->Width(), 8);
    EXPECT_EQ(power->sprite()->Pixels()[0], 255);              // first row is the red half
    // Four bytes a pixel over 8 x 8 pixels make 256 bytes. Index 254 is the third byte of the last
    // pixel, which starts at 252, hence its blue channel.
    EXPECT_EQ(power->sprite()->Pixels()[8 * 8 * 4 - 2], 255);  // last row is blue
    EXPECT_EQ(power->fill.method, FillMethod::Radial360);
    EXPECT_EQ(power->fill.origin, FillOrigin::Top);
    EXPECT_FLOAT_EQ(power->fillAmount(), 0.75f);
    EXPECT_FALSE(power->fill.clockwise);
    // The same path gives the same sprite, read once.
    EXPECT_EQ(UIServer::Get().LoadSprite("Image/halves"), power->sprite());

    auto* come = wnd->Find("come")->GetComponent<Toggle>();
    EXPECT_TRUE(come->isOn());
    EXPECT_TRUE(wnd->Find("come/check")->GetComponent<Image>()->enabled());
    auto* volume = wnd->Find("volume")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(volume->value(), 40);
    EXPECT_FLOAT_EQ(RectTransform::Of(wnd->Find("volume/fill"))->width(), 120);

    // No frame is stepped in this test, so the layout pass is run by hand before the child's
    // position (5 + 110 + 50 = 165) is read.
    UIServer::Get().UpdateLayout();
    EXPECT_FLOAT_EQ(RectTransform::Of(wnd->Find("layout/b"))->anchoredPosition.x, 5 + 110 + 50);

    // The dropdown opens its list on top of the canvas and closes on a pick.
    auto* mode = wnd->Find("mode")->GetComponent<Dropdown>();
    EXPECT_EQ(wnd->Find("mode/label")->GetComponent<Text>()->text(), "窗口");
    std::vector<int> picks;
    mode->onValueChanged.AddListener([&](int v) { picks.push_back(v); });
    std::string error;
    ASSERT_TRUE(UIScript::ClickPath("TestWnd/mode", error)) << error;
    ASSERT_TRUE(mode->IsExpanded());
    EXPECT_EQ(mode->List()->parent(), canvasNode);
    // Later siblings lie on top, so the list has to be the canvas's last child to cover the
    // window. Being a child of the canvas, it is also addressed below as "mode List/..." and not
    // through TestWnd.
    EXPECT_EQ(canvasNode->GetChild(canvasNode->childCount() - 1), mode->List());
    ASSERT_TRUE(UIScript::ClickPath("mode List/Item 2", error))
        << error;  // the current one: no event
    // The previous pick closed the list even though the value stayed the same, so it has to be
    // opened again before another item can be clicked.
    ASSERT_TRUE(UIScript::ClickPath("TestWnd/mode", error)) << error;
    ASSERT_TRUE(UIScript::ClickPath("mode List/Item 0", error)) << error;
    EXPECT_FALSE(mode->IsExpanded());
    // A press beside an open list closes it without a pick.
    ASSERT_TRUE(UIScript::ClickPath("TestWnd/mode", error)) << error;
    // Raw pointer events are used because ClickPath addresses a node, while this press must land
    // at a screen point away from the list.
    UIServer::Get().Events().PointerDown(PointerEventData::kMouse, {50, 50});
    UIServer::Get().Events().PointerUp(PointerEventData::kMouse, {50, 50});
    EXPECT_FALSE(mode->IsExpanded());
    // Three openings leave one event: picking the current item 2 and pressing outside add nothing,
    // and only item 0 changes the value.
    EXPECT_EQ(picks, std::vector<int>{0});
    EXPECT_EQ(wnd->Find("mode/label")->GetComponent<Text>()->text(), "全屏");
    mode->SetValue(7);  // clamped to the last option
    EXPECT_EQ(mode->value(), 2);
}

// Plays one state and samples it twice, once midway and once past its end. Time moves only through
// Runtime::Step, so the sampled values are repeatable.
TEST_F(TemplateTest, AnimatorStatesDriveKeyframedWidgetsAndFireTheirEvents) {
    Node* wnd = Resources::Instantiate("UI/TestWnd", canvasNode);
    ASSERT_NE(wnd, nullptr);
    auto* animator = wnd->GetComponent<Animator>();
    // A counter rather than a flag, so that an event fired twice would fail the test as well as
    // one that never fired.
    int finished = 0;
    animator->AddEventListener("Finish", [&] { ++finished; });
    ASSERT_TRUE(animator->Play("Entry"));
    Runtime::Step(0.25f);
    EXPECT_NEAR(wnd->GetComponent<CanvasGroup>()->alpha, 0.5f, 1e-4);
    EXPECT_NEAR(RectTransform::Of(wnd->Find("power"))->anchoredPosition.y, -100, 1e-3);
    EXPECT_FALSE(wnd->Find("confirm")->activeSelf());
    EXPECT_EQ(finished, 0);
    // The total is now 0.25 + 0.3 = 0.55 s, past the point where the Finish event fires.
    Runtime::Step(0.3f);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(wnd->GetComponent<CanvasGroup>()->alpha, 1, 1e-4);  // held at the last key
    EXPECT_TRUE(wnd->Find("confirm")->activeSelf());
}

TEST_F(TemplateTest, BadLayoutsNameTheFileTheKeyAndTheFault) {
    const std::string badEnum = BuildError("UI/BadEnum");
    EXPECT_NE(badEnum.find("BadEnum.json"), std::string::npos) << badEnum;
    EXPECT_NE(badEnum.find("alignment"), std::string::npos) << badEnum;
    EXPECT_NE(badEnum.find("MiddleCenter"), std::string::npos) << badEnum;  // says what would do

    // A missing picture draws as a clear image, with one line naming it.
    Node* blank = Resources::Instantiate("UI/MissingSprite", canvasNode);
    // Unlike the bad enum, a missing picture does not fail the build: the node is still returned
    // and the fault shows only in the log.
    ASSERT_NE(blank, nullptr);
    EXPECT_TRUE(Log::Contains("Image/none", LogLevel::Error));

    // A clip whose keys have the wrong size is refused whole, with a line naming it.
    Node* n = Resources::Instantiate("UI/BrokenClip", canvasNode);
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->GetComponent<UIAnimation>()->clips.empty());
    EXPECT_TRUE(Log::Contains("clip \"Exit\"", LogLevel::Error));

    std::string error;
    // LoadPng is called directly, so the fault comes back as a null sprite and an error text
    // instead of a log line.
    EXPECT_EQ(Sprite::LoadPng(Resources::FileFor("Image/broken", ".png"), error), nullptr);
    EXPECT_NE(error.find("broken.png"), std::string::npos);
}
