/*
 * Checks the Animator component as the game uses it: on a node, advanced by Runtime::Step, with
 * named events delivered to listeners and a clip-end callback. The fixture gives each test a fresh
 * runtime, a scene, an empty log and a door node whose animator already holds a controller. The
 * tests then cover what may change while events are being delivered, how time scale, node activity
 * and speed affect progress, what is logged for bad input, and loading a controller from template
 * JSON.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// A door that opens with "Entry" and whose closing "Exit" calls CloseAnim at its end.
AnimController Door() {
    // "Idle" comes first and so is the starting state; it has no clip. The exit clip lasts 0.5 s,
    // so a step of 0.25 s is half of it.
    AnimController c;
    c.clips = {{"Door_Entry", 1}, {"Door_Exit", 0.5f}};
    AnimLayer base;
    base.states = {{"Idle", "", 1, true, "", {}},
                   {"Entry", "Door_Entry", 1, false, "", {}},
                   {"Exit", "Door_Exit", 1, false, "", {{1.0f, "CloseAnim"}}}};
    c.layers = {base};
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    // The order matters: the runtime is reset before the scene and node are made, and the log is
    // cleared so that a test's log checks see only lines from its own run.
    void SetUp() override {
        Runtime::Get().Reset();
        SceneManager::Get().CreateScene("AnimTest");
        Log::ClearLines();
        node = Node::Create("Door");
        anim = node->AddComponent<Animator>();
        ASSERT_TRUE(anim->SetController(Door()));
    }
    void TearDown() override { Runtime::Get().Reset(); }
    Node* node = nullptr;
    Animator* anim = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, FrameLoopAdvancesAndDeliversTheEndEvent) {
    int closed = 0;
    std::vector<std::string> ends;
    anim->AddEventListener("CloseAnim", [&] {
        ++closed;
        anim->SetEnabled(false);  // what a door's CloseAnim does
    });
    // The clip's end is due at the same moment as CloseAnim but is delivered after it, so a
    // handler that disables the animator also stops this callback.
    anim->onClipEnd = [&](int, const std::string& state) { ends.push_back(state); };
    anim->Play("Exit");
    Runtime::Step(0.25f);
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0.5f);
    EXPECT_EQ(closed, 0);
    Runtime::Step(0.25f);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(ends.empty()) << "disabling in the handler drops the rest of the frame's events";
    // Remember the time reached, whatever it is, since the check is only that it no longer moves.
    const float held = anim->NormalizedTime();
    Runtime::Step(1.0f);
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), held) << "a disabled animator holds its pose";
    EXPECT_EQ(closed, 1);
}

TEST_F(AnimatorTest, HoldsWhilePausedUnlessUnscaledAndWhileNodeInactive) {
    anim->Play("Entry");
    // At scale 0 the frame still runs, but scaled time does not move. Only the unscaled flag lets
    // the 0.5 s count, half of the 1 s entry clip.
    Time::SetTimeScale(0);
    Runtime::Step(0.5f);
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0.0f);
    anim->unscaledTime = true;
    Runtime::Step(0.5f);
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0.5f);
    Time::SetTimeScale(1);

    node->SetActive(false);
    ASSERT_TRUE(anim->Play("Exit"));  // playing on an inactive node still takes effect
    Runtime::Step(0.1f);
    node->SetActive(true);
    EXPECT_EQ(anim->CurrentStateName(), "Exit");
    // The 0.1 s step made while the node was inactive is not caught up later. Only the next one
    // counts: 0.1 / 0.5 = 0.2.
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0.0f);
    Runtime::Step(0.1f);
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0.2f);
}

TEST_F(AnimatorTest, DestroyingFromAHandlerStopsDelivery) {
    int calls = 0;
    // Two listeners share one event. The first destroys the node in the middle of delivery, so the
    // second must not run and the count stays at 1.
    anim->AddEventListener("CloseAnim", [&] {
        ++calls;
        Object::Destroy(node);
    });
    anim->AddEventListener("CloseAnim", [&] { ++calls; });
    anim->Play("Exit");
    Runtime::Step(1.0f);
    EXPECT_EQ(calls, 1);
    Runtime::Step(1.0f);  // the destroyed animator is no longer advanced
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimatorTest, SpeedScalesPlaybackAndClipLengths) {
    anim->speed = 2;
    anim->Play("Entry");
    Runtime::Step(0.25f);
    // 0.25 s at speed 2 covers 0.5 s of the 1 s clip. The length sum is in playing time, so it
    // shrinks with speed: (1 + 0.5) / 2 = 0.75.
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(anim->ClipLengthSum("Door_"), 0.75f);
    EXPECT_FLOAT_EQ(anim->ClipLengthSum("Nothing"), 0.0f);
    anim->speed = 0;
    Runtime::Step(0.25f);
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0.5f);
    // At speed 0 the clips would never finish, so their playing time is infinite. Code that waits
    // for this length has to allow for that.
    EXPECT_TRUE(std::isinf(anim->ClipLengthSum("Door_")));
}

TEST_F(AnimatorTest, BadInputIsReportedWithTheNodeName) {
    EXPECT_FALSE(anim->Play("Fly"));
    EXPECT_TRUE(Log::Contains("Animator on \"Door\": no state \"Fly\" on layer 0"));
    // Count the lines after the first report, so that the second identical call can be shown to
    // add none.
    const std::size_t lines = Log::Lines().size();
    anim->Play("Fly");
    EXPECT_EQ(Log::Lines().size(), lines) << "asked again every frame, it is reported once";
    anim->SetFloat("Speed", 1);
    EXPECT_TRUE(Log::Contains("no parameter \"Speed\""));

    anim->Play("Exit");
    Runtime::Step(1.0f);  // nobody listens to CloseAnim
    EXPECT_TRUE(Log::Contains("nothing listens to event \"CloseAnim\""));

    AnimController broken = Door();
    // The fault is found when the controller is set, not when the clip is first played.
    broken.clips[0].length = -1;
    EXPECT_FALSE(anim->SetController(broken));
    EXPECT_TRUE(Log::Contains("Animator on \"Door\": clip \"Door_Entry\" needs a positive length",
                              LogLevel::Error));
    // A refused controller does not leave the earlier one in place: the animator ends up with no
    // layers and an empty state name.
    EXPECT_EQ(anim->LayerCount(), 0);
    EXPECT_EQ(anim->CurrentStateName(), "");
}

TEST_F(AnimatorTest, ReadsItsControllerFromATemplate) {
    // Layer 0 has one state without a clip. Layer 1 starts on "Fault" through its defaultState,
    // although "Idle" is listed first.
    const char* text = R"({"name": "Generator", "components": [{"type": "Animator", "speed": 0.5,
        "controller": {"clips": [{"name": "Gen_Idle", "length": 2}, {"name": "Gen_Fault", "length": 1}],
                       "parameters": [{"name": "Speed", "value": 1}],
                       "layers": [{"states": [{"name": "Grand"}]},
                                  {"defaultState": "Fault", "states": [
                                      {"name": "Idle", "clip": "Gen_Idle", "loop": true, "speedParameter": "Speed"},
                                      {"name": "Fault", "clip": "Gen_Fault",
                                       "events": [{"time": 1, "function": "CloseAnimAble"}]}]}]}}]})";
    Json j;
    std::string error;
    ASSERT_TRUE(Json::Parse(text, j, error)) << error;
    Node* gen = Template::Build(j, "Object/Generator.json", nullptr, nullptr, error);
    ASSERT_NE(gen, nullptr) << error;
    Animator* a = gen->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->LayerCount(), 2);
    EXPECT_EQ(a->CurrentStateName(1), "Fault");
    // (2 + 1) / 0.5 = 6: at half speed the clips take twice as long.
    EXPECT_FLOAT_EQ(a->ClipLengthSum("Gen_"), 6.0f);
    int able = 0;
    a->AddEventListener("CloseAnimAble", [&] { ++able; });
    Runtime::Step(2.0f);  // 1 s clip at half speed
    EXPECT_EQ(able, 1);
    ASSERT_TRUE(a->Play("Idle", 1));
    a->SetFloat("Speed", 2);
    Runtime::Step(0.5f);
    // The animator's speed and the state's parameter multiply: 0.5 s x 0.5 x 2 is 0.5 s of the 2 s
    // clip, a quarter.
    EXPECT_FLOAT_EQ(a->NormalizedTime(1), 0.25f);

    ASSERT_TRUE(Json::Parse(R"({"name": "Bad", "components": [{"type": "Animator",
        "controller": {"layers": [{"states": [{"name": "A", "lenght": 1}]}]}}]})",
                            j, error));
    // An unknown key inside a state fails the whole build instead of being ignored. The error has
    // to name both the template's path and the key, so that the author of the data can find it.
    EXPECT_EQ(Template::Build(j, "Object/Bad.json", nullptr, nullptr, error), nullptr);
    EXPECT_NE(error.find("Object/Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find("lenght"), std::string::npos) << error;
}
