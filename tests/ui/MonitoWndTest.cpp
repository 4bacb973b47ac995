/*
 * Checks the tablet window in two ways: a scripted headless night read back from its trace, and
 * nights run in-process with the tablet already raised. The in-process tests press buttons or call
 * the window directly, let a set number of seconds pass, then read the room flags, the window's
 * fields and the power usage. Usage is the sum of all that is running, so several tests take a
 * base value first and compare the difference. Presses need a pause between them, because the
 * window drops one that follows another too closely.
 */
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScript.h"
#include "framework/EventManager.h"
#include "furniture/Furniture_Camera.h"
#include "furniture/Prop_Base.h"
#include "map/AreaPoint.h"
#include "map/BattleManager.h"
#include "map/MapRoot.h"
#include "tests/ui/ScriptedNight.h"
#include "tests/ui/UiFixture.h"
#include "touch/ButtonPressDetector.h"
#include "ui/MonitoWnd.h"
#include "ui/PlayWnd.h"

namespace {

// Ends in a slash so that a device's button name can be appended to give its full click path.
const char* kDevices = "MonitoWnd/btnGroup/";

TEST_F(ScriptedNight, TabletDevicesRunWithTheirUsageAndIgnoreQuickPresses) {
    // The choice of camera decides which room a device acts on. Lock and air conditioning are
    // clicked before camera 2 is chosen, so they land in AreaPoint2, while the broadcast lands in
    // AreaPoint1. Camera 1 is chosen again at 16.2 so that the second air conditioning click
    // switches off the same room's unit.
    Run(R"({"at": 1.0, "tap": "Q"}
{"at": 1.45, "click": "MonitoWnd/btnGroup/lockDoor"}
{"at": 2.2, "click": "MonitoWnd/btnGroup/lockDoor"}
{"at": 2.3, "click": "MonitoWnd/btnGroup/lockDoor"}
{"at": 2.6, "click": "MonitoWnd/btnGroup/airCond"}
{"at": 3.2, "click": "MonitoWnd/minMapFrame/minMapRoot/cameras/2"}
{"at": 3.6, "click": "MonitoWnd/btnGroup/broadcast"}
{"at": 4.2, "click": "MonitoWnd/btnGroup/radar"}
{"at": 16.2, "click": "MonitoWnd/minMapFrame/minMapRoot/cameras/1"}
{"at": 16.6, "click": "MonitoWnd/btnGroup/airCond"}
)",
        18);
    // gtest evaluates the streamed message only when the check fails, so front() is not reached
    // while the list is empty.
    EXPECT_TRUE(errors.empty()) << errors.front();
    struct Expect {
        float t, usage;
        bool lock, airCond, broadcast;  // of the generator room and the music room
    };
    // Base 2, tablet 1, lock 2, air conditioning 2, broadcast 2 for 10 s, radar 4 for 10 s; the
    // press just after the tablet came up and the one 0.1 s after another were ignored.
    const Expect expects[] = {{1.0f, 2, false, false, false}, {2.0f, 3, false, false, false},
                              {3.0f, 7, true, true, false},   {5.0f, 13, true, true, true},
                              {15.0f, 7, true, true, false},  {17.0f, 5, true, false, false}};
    // At 5.0 everything runs: 2 + 1 + 2 + 2 + 2 + 4 = 13. The broadcast from 3.6 ends at 13.6 and
    // the radar from 4.2 at 14.2, which leaves 7 at 15.0. Air conditioning goes off at 16.6, which
    // leaves 5 at 17.0.
    for (const Expect& e : expects) {
        const engine::Json& s = At(e.t);
        EXPECT_FLOAT_EQ(s.find("usage")->asFloat(), e.usage) << "at " << e.t;
        EXPECT_EQ(Area(s, "AreaPoint2", "lock"), e.lock) << "at " << e.t;
        EXPECT_EQ(Area(s, "AreaPoint2", "airCond"), e.airCond) << "at " << e.t;
        EXPECT_EQ(Area(s, "AreaPoint1", "broadcast"), e.broadcast) << "at " << e.t;
    }
    EXPECT_EQ(Windows(At(2)), (std::vector<std::string>{"MonitoWnd", "PlayWnd"}));
}

// A night on the game's map with the tablet up, driven in-process.
class Tablet : public UiFixture {
protected:
    // The order matters: the night must be running and its play window open before the tablet can
    // be raised, and the tablet must be up before pad is used by a test.
    void SetUp() override {
        UiFixture::SetUp();
        std::string error;
        ASSERT_TRUE(NightLauncher::Start("Basic:1", error)) << error;
        // Waits at most 30 frames, half a second, and stops as soon as the window is open. The
        // assertion after it ends the setup before Instance() is dereferenced for a window that
        // did not open.
        for (int i = 0; i < 30 && !PlayWnd::State(); ++i) Frames(1, 1.0f / 60);
        ASSERT_TRUE(PlayWnd::State());
        PlayWnd::Instance()->EntryMonito(true);
        // Gives the tablet time to come up. In the scripted night a click 0.45 s after the key was
        // still ignored, so a shorter wait could lose a test's first press.
        Seconds(0.6f);
        pad = MonitoWnd::Instance();
        ASSERT_TRUE(pad && MonitoWnd::State());
    }
    // Returns null for a name that no area carries. Callers use the result directly or assert on
    // it, so a room renamed on the map has to be renamed here too.
    static AreaPoint* Area(const std::string& name) {
        for (AreaPoint* a : BattleManager::AreaPoint())
            if (a->areaBaseName == name) return a;
        return nullptr;
    }
    static float Usage() { return PlayWnd::Instance()->usageNow; }
    MonitoWnd* pad = nullptr;
};

// A button stacked on another cannot be clicked: each sits apart, on its camera's room.
TEST_F(Tablet, EveryCameraButtonSitsOnItsRoomAndClearOfTheOthers) {
    auto* map = engine::ui::RectTransform::Of(pad->minMapRoot.get());
    ASSERT_TRUE(map);
    const float w = map->width(), h = map->height();
    std::vector<engine::Rect> boxes;
    // Starts at 1 because entry 0 has no camera room to check. From there on, btnList and the
    // map's cameras share the same index.
    for (std::size_t i = 1; i < pad->btnList.size(); ++i) {
        auto* b = engine::ui::RectTransform::Of(pad->btnList[i]);
        ASSERT_TRUE(b);
        const engine::Vector2 at = b->anchoredPosition;
        // Turns the button's place on the minimap back into a place in the world: the fraction of
        // the width runs from kMapLeft to kMapRight, and that of the height from kMapBottom to
        // kMapTop along z. A button at w / 4 stands for a point a quarter of the way from left to
        // right.
        const engine::Vector3 world{
            MonitoWnd::kMapLeft + at.x / w * (MonitoWnd::kMapRight - MonitoWnd::kMapLeft), 0,
            MonitoWnd::kMapBottom + at.y / h * (MonitoWnd::kMapTop - MonitoWnd::kMapBottom)};
        Furniture_Camera* cam = MapRoot::Instance()->cameras[i].Get();
        ASSERT_TRUE(cam && cam->area.Get()) << i;
        EXPECT_TRUE(cam->area.Get()->InArea(world)) << "button " << i << " is off its room";
        // The box is centred on the anchored position, hence half the size is taken off each way.
        const engine::Rect box(at.x - b->sizeDelta.x / 2, at.y - b->sizeDelta.y / 2, b->sizeDelta.x,
                               b->sizeDelta.y);
        // Only earlier boxes are compared, so each pair is tested once. boxes[0] belongs to button
        // 1, which is why the message adds one to k.
        for (std::size_t k = 0; k < boxes.size(); ++k)
            EXPECT_FALSE(box.Overlaps(boxes[k])) << "buttons " << k + 1 << " and " << i;
        boxes.push_back(box);
    }
    // Catches a camera that has no button at all, which the loop over the buttons would not
    // notice.
    EXPECT_EQ(boxes.size(), MapRoot::Instance()->cameras.size() - 1);
}

TEST_F(Tablet, AnOutageStopsEveryDeviceAtOnce) {
    std::string error;
    for (const char* b : {"lockDoor", "airCond", "radar"}) {
        ASSERT_TRUE(engine::ui::UIScript::ClickPath(std::string(kDevices) + b, error)) << error;
        // Spaces the presses out; one that came 0.1 s after another would be dropped and its
        // device would not start.
        Seconds(0.25f);
    }
    // Without this the checks for false below would pass even if no device had ever been switched
    // on.
    ASSERT_TRUE(Area("AreaPoint2")->inLockDoor && Area("AreaPoint2")->inAirCond);
    // The cost is a whole number, so the cast drops any fraction of the power left. The frame
    // after it lets the night respond to the drained store.
    PlayWnd::CostPower(static_cast<int>(PlayWnd::RemainPowerNow()));
    Frames(1, 1.0f / 60);
    for (AreaPoint* a : BattleManager::AreaPoint()) {
        EXPECT_FALSE(a->inLockDoor) << a->areaBaseName;
        EXPECT_FALSE(a->inAirCond) << a->areaBaseName;
        EXPECT_FALSE(a->inBroadcast) << a->areaBaseName;
    }
    EXPECT_FLOAT_EQ(Usage(), 1);  // the tablet and the base, less the stopped generator
}

TEST_F(Tablet, OverlappingBroadcastsBothEndAndARoomWithoutACameraOnlyHearsTheBell) {
    AreaPoint* music = Area("AreaPoint1");
    AreaPoint* corridor = nullptr;
    // There is no break, so the last area without a camera is the one kept.
    for (AreaPoint* a : BattleManager::AreaPoint())
        if (MapRoot::AreaToIndex(a) < 0) corridor = a;
    ASSERT_TRUE(music && corridor);
    const float base = Usage();
    pad->OpenBroadcast(music);
    Seconds(3);
    pad->OpenBroadcast(corridor);  // a room with no camera button
    EXPECT_EQ(pad->NowBroadcastArea(), corridor);
    // Two broadcasts at 2 each, since the first is only 3 s into its 10.
    EXPECT_FLOAT_EQ(Usage(), base + 4);
    // 11 s after the first broadcast began and 8 s after the second. Another 3 s makes the second
    // 11 s old, so each is seen ending on its own time and not on the other's.
    Seconds(8);  // the first one ends
    EXPECT_FALSE(music->inBroadcast);
    EXPECT_TRUE(corridor->inBroadcast);
    Seconds(3);
    EXPECT_FALSE(corridor->inBroadcast);
    EXPECT_EQ(pad->NowBroadcastArea(), nullptr);
    EXPECT_FLOAT_EQ(Usage(), base);
}

TEST_F(Tablet, ABombTheRoomNoLongerHoldsOnlyHidesItsButton) {
    AreaPoint* room = MapRoot::NowArea();
    ASSERT_NE(room, nullptr);
    engine::Node* gone = engine::Node::Create("Bomb");
    // The room keeps a handle, and nothing below removes it before the click. The click therefore
    // meets an entry whose object is gone, and has to drop it and hide the button.
    room->bomb.push_back(engine::Handle<Prop_Base>(gone->AddComponent<Prop_Base>()));
    // Refreshes the buttons for the camera in use, so that the bomb just added brings its button
    // up.
    pad->SetCameraBtn(0, MapRoot::Instance()->nowCameraIndex());
    ASSERT_TRUE(pad->btnBomb->activeSelf());
    engine::Object::Destroy(gone);  // a student carried it off and it burned
    Frames(1, 1.0f / 60);
    Seconds(0.3f);
    WndRootTool::ClickButton(pad->btnBomb);
    EXPECT_FALSE(pad->btnBomb->activeSelf());
    EXPECT_TRUE(room->bomb.empty());
}

TEST_F(Tablet, AMessageIsAnsweredByHoldingItsButtonAndWithdrawnAfterTwentySeconds) {
    pad->ReceivePingloom();
    EXPECT_TRUE(pad->btnPingloom->GetChild(0)->activeSelf());
    std::string error;
    // The button stays held until ReleasePath, so the waits that follow count as holding time. The
    // value must pass 1 between 4 and 5.2 s.
    ASSERT_TRUE(engine::ui::UIScript::PressPath("MonitoWnd/btnPingloom", error)) << error;
    Seconds(4);
    EXPECT_LT(pad->pingloomValue, 1);
    Seconds(1.2f);
    EXPECT_GE(pad->pingloomValue, 1);
    EXPECT_FALSE(pad->btnPingloom->GetChild(0)->activeSelf());
    engine::ui::UIScript::ReleasePath("MonitoWnd/btnPingloom", error);
    // 4 + 1.2 + 15 = 20.2 s after the message arrived, so its twenty seconds are over as well.
    Seconds(15);
    EXPECT_FLOAT_EQ(pad->pingloomValue, 0);
    // Unanswered: withdrawn when its time is up.
    pad->ReceivePingloom();
    Seconds(20.5f);
    EXPECT_FLOAT_EQ(pad->pingloomValue, 0);
    EXPECT_FALSE(pad->btnPingloom->GetChild(0)->activeSelf());
}

TEST_F(Tablet, TheRadarShowsTheStudentsFromItsSecondPingUntilTwoSecondsAfterItStops) {
    // Child 0 is there before any radar has run and stays after the night ends, so the marks count
    // from child 1.
    ASSERT_FALSE(pad->radarIconRoot->childCount() > 1) << "no marks before the first radar";
    const float base = Usage();
    std::string error;
    ASSERT_TRUE(engine::ui::UIScript::ClickPath("MonitoWnd/btnGroup/radar", error)) << error;
    EXPECT_FLOAT_EQ(Usage(), base + 4);
    auto shown = [&] {
        int n = 0;
        for (size_t i = 1; i < pad->radarIconRoot->childCount(); ++i)
            n += pad->radarIconRoot->GetChild(i)->activeSelf();
        return n;
    };
    // The checks fall at 1.5, 2.5, 10.5 and 13 s after the click: before the second ping, after
    // it, just past the stop at 10 s, and beyond the two seconds the marks linger.
    Seconds(1.5f);
    EXPECT_EQ(shown(), 0);
    Seconds(1);
    EXPECT_GT(shown(), 0) << "the night's students show from the second ping";
    Seconds(8);  // stopped at 10 s
    EXPECT_FLOAT_EQ(Usage(), base);
    EXPECT_GT(shown(), 0);
    Seconds(2.5f);
    EXPECT_EQ(shown(), 0);
    EventManager::Trigger("GameEnd");
    Frames(1, 1.0f / 60);
    EXPECT_EQ(pad->radarIconRoot->childCount(), 1u);  // the next night makes fresh marks
}

}  // namespace
