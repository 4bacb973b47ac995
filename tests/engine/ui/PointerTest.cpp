#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIScript.h"

using namespace engine;
using namespace engine::ui;

namespace {
constexpr std::int64_t kMouse = PointerEventData::kMouse;

// Screen position of a point given in the canvas's centred units (the canvas is 1920 x 1080).
Vector2 At(float x, float y) { return {960 + x, 540 + y}; }
}  // namespace

class PointerTest : public UIFixture {
protected:
    Button* MakeButton(Node* parent, const std::string& name, Vector2 pos, Vector2 size,
                       std::vector<std::string>& log) {
        Button* b = UIFactory::LabelledButton(parent, name, name, pos, size, Color::grey());
        b->onClick.AddListener([&log, name] { log.push_back(name); });
        return b;
    }
    void Click(Vector2 p) {
        events().PointerDown(kMouse, p);
        events().PointerUp(kMouse, p);
    }
};

TEST_F(PointerTest, ClickReachesTheTopButtonNotTheOneUnderIt) {
    std::vector<std::string> log;
    Button* under = MakeButton(canvasNode, "under", {0, 0}, {400, 400}, log);
    Button* over = MakeButton(canvasNode, "over", {100, 0}, {100, 100}, log);
    Click(At(100, 0));
    Click(At(-100, 0));  // only the lower one is there
    EXPECT_EQ(log, (std::vector<std::string>{"over", "under"}));

    // Press on one, release on the other: no click for either.
    log.clear();
    events().PointerDown(kMouse, At(100, 0));
    events().PointerUp(kMouse, At(-100, 0));
    EXPECT_TRUE(log.empty());

    // A hidden button no longer covers; a non-interactable one blocks but does not fire.
    over->node()->SetActive(false);
    Click(At(100, 0));
    EXPECT_EQ(log, std::vector<std::string>{"under"});
    over->node()->SetActive(true);
    over->SetInteractable(false);
    Click(At(100, 0));
    EXPECT_EQ(log, std::vector<std::string>{"under"});
    // A group that lets pointers through exposes what lies below.
    over->node()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Click(At(100, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"under", "under"}));
    // Nothing under the pointer: nothing fires, and the pointer is not over the UI.
    Click(At(800, 400));
    EXPECT_EQ(log.size(), 2u);
    EXPECT_FALSE(events().IsPointerOverUI());
    events().PointerMove(kMouse, At(0, 0));
    EXPECT_TRUE(events().IsPointerOverUI());
    EXPECT_TRUE(events().IsPointerOver(under->node()));
    EXPECT_FALSE(events().IsPointerOver(over->node()));
}

TEST_F(PointerTest, ListenersAccumulateAndCodeClicksIgnoreTheInteractableFlag) {
    std::vector<std::string> log;
    Button* b = MakeButton(canvasNode, "b", {0, 0}, {100, 100}, log);
    b->onClick.AddListener([&log] { log.push_back("second"); });
    b->SetInteractable(false);
    b->Click();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "second"}));
}

TEST_F(PointerTest, DragMovesASliderAndItsFillAndHandle) {
    RectTransform* track =
        UIFactory::Rect(canvasNode, "volume", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
    UIFactory::AddImage(track->node(), Color::grey());
    RectTransform* fill = UIFactory::Rect(track->node(), "fill", {0, 0}, {0, 1}, {0, 0}, {0, 0});
    RectTransform* handle =
        UIFactory::Rect(track->node(), "handle", {0, 0}, {0, 1}, {0, 0}, {20, 0});
    auto* slider = track->node()->AddComponent<Slider>();
    slider->fillRect.node = fill->node();
    slider->handleRect.node = handle->node();
    slider->minValue = 0;
    slider->maxValue = 10;
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    events().PointerDown(kMouse, At(-100, 0));  // a quarter of the way
    EXPECT_NEAR(slider->value(), 2.5f, 1e-4);
    events().PointerMove(kMouse, At(100, 10));
    EXPECT_NEAR(slider->value(), 7.5f, 1e-4);
    events().PointerMove(kMouse, At(900, 300));  // dragged far off the end: clamped
    EXPECT_FLOAT_EQ(slider->value(), 10);
    events().PointerUp(kMouse, At(900, 300));
    events().PointerMove(kMouse, At(-100, 0));  // released: moving no longer drags
    EXPECT_FLOAT_EQ(slider->value(), 10);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_FLOAT_EQ(fill->width(), 400);
    EXPECT_NEAR(handle->screenPosition().x, At(200, 0).x, 1e-3);

    // Whole numbers round; setting the same value again from code stays silent.
    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    slider->SetValue(3.0f);
    slider->SetValueWithoutNotify(6);
    EXPECT_EQ(changes.size(), 4u);
    EXPECT_FLOAT_EQ(slider->value(), 6);
    EXPECT_NEAR(fill->width(), 240, 1e-3);
}

TEST_F(PointerTest, ToggleChangeEventFiresOnlyOnARealChange) {
    RectTransform* rt =
        UIFactory::Rect(canvasNode, "come", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60});
    UIFactory::AddImage(rt->node(), Color::grey());
    RectTransform* check = UIFactory::Rect(rt->node(), "check", {0, 0}, {1, 1}, {0, 0}, {-10, -10});
    Image* mark = UIFactory::AddImage(check->node(), Color::white());
    auto* toggle = rt->node()->AddComponent<Toggle>();
    toggle->graphic.node = check->node();
    toggle->SetIsOnWithoutNotify(false);
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    EXPECT_FALSE(mark->enabled());

    toggle->SetIsOn(false);  // already off
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    EXPECT_TRUE(mark->enabled());
    Click(At(0, 0));  // the mark is on top: the click still toggles its parent
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    // Made non-interactable, it ignores the pointer; code can still set it without an event.
    toggle->SetInteractable(false);
    Click(At(0, 0));
    EXPECT_EQ(changes.size(), 2u);
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(PointerTest, TouchesAreTrackedApartAndGetEnterExitAndDrag) {
    struct Record {
        std::vector<std::string> events;
        Vector2 lastDrag;
    };
    Record left, right;
    auto sticky = [&](const std::string& name, float x, Record& r) {
        RectTransform* rt =
            UIFactory::Rect(canvasNode, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {300, 300});
        UIFactory::AddImage(rt->node(), Color::grey());
        auto* pe = rt->node()->AddComponent<PointerEvents>();
        pe->onDown.AddListener([&r](const PointerEventData&) { r.events.push_back("down"); });
        pe->onUp.AddListener([&r](const PointerEventData&) { r.events.push_back("up"); });
        pe->onEnter.AddListener([&r](const PointerEventData&) { r.events.push_back("enter"); });
        pe->onExit.AddListener([&r](const PointerEventData&) { r.events.push_back("exit"); });
        pe->onDrag.AddListener([&r](const PointerEventData& e) { r.lastDrag = e.position; });
    };
    sticky("move", -500, left);
    sticky("look", 500, right);

    events().PointerDown(1, At(-500, 0));
    events().PointerDown(2, At(500, 0));
    events().PointerMove(1, At(-450, 30));
    events().PointerMove(2, At(800, -200));  // leaves its stick but keeps dragging it
    EXPECT_EQ(left.lastDrag, At(-450, 30));
    EXPECT_EQ(right.lastDrag, At(800, -200));
    events().PointerUp(2, At(800, -200));
    EXPECT_TRUE(events().IsPointerDown(1));
    EXPECT_FALSE(events().IsPointerDown(2));
    events().PointerUp(1, At(-450, 30));
    EXPECT_EQ(left.events, (std::vector<std::string>{"enter", "down", "up", "exit"}));
    EXPECT_EQ(right.events, (std::vector<std::string>{"enter", "down", "exit", "up"}));
}

TEST_F(PointerTest, InputServerFeedsTheMouseAndFingersThroughTheFrameLoop) {
    std::vector<std::string> log;
    MakeButton(canvasNode, "monitoring", {0, 0}, {200, 100}, log);
    // Window pixels have y down; the button sits at the window's centre either way.
    Input::PointerDown({960, 540});
    Runtime::Step(0.016f);
    Input::PointerUp({960, 540});
    Runtime::Step(0.016f);
    Input::TouchDown(7, {1000, 560});
    Input::TouchUp(7, {1000, 560});  // down and up between two frames still clicks
    Runtime::Step(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"monitoring", "monitoring"}));
}

TEST_F(PointerTest, ScriptsClickByPathEvenUnderACover) {
    std::vector<std::string> log;
    Node* wnd = UIFactory::Stretch(canvasNode, "PlayWnd")->node();
    MakeButton(wnd, "monitoring", {0, 0}, {100, 100}, log);
    MakeButton(canvasNode, "cover", {0, 0}, {400, 400}, log);
    std::string error;
    EXPECT_TRUE(UIScript::ClickPath("PlayWnd/monitoring", error)) << error;
    EXPECT_EQ(log, std::vector<std::string>{"monitoring"});

    EXPECT_FALSE(UIScript::ClickPath("PlayWnd/nothing", error));
    EXPECT_NE(error.find("PlayWnd/nothing"), std::string::npos);
    // A number picks a child by its index, unless a child bears it as its name.
    MakeButton(wnd, "2", {200, 0}, {100, 100}, log);
    MakeButton(wnd, "third", {400, 0}, {100, 100}, log);
    for (const char* path : {"PlayWnd/0", "PlayWnd/1", "PlayWnd/2", "0/0"})
        EXPECT_TRUE(UIScript::ClickPath(path, error)) << path << ": " << error;
    EXPECT_EQ(log, (std::vector<std::string>{"monitoring", "monitoring", "2", "2", "monitoring"}));
    EXPECT_FALSE(UIScript::ClickPath("PlayWnd/3", error));
    log.resize(1);
    wnd->SetActive(false);
    EXPECT_FALSE(UIScript::ClickPath("PlayWnd/monitoring", error));
    EXPECT_NE(error.find("hidden"), std::string::npos);
    EXPECT_FALSE(UIScript::ReleasePath("cover", error));  // never pressed
    EXPECT_EQ(log.size(), 1u);
}
