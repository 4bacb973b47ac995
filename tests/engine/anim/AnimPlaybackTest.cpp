/*
 * Checks playback of a layered animation controller without any node or frame loop. Each playback
 * test builds a fresh AnimPlayback from the same small controller, selects states with Play, moves
 * time by hand with Advance and reads back the normalised time and the list of fired events.
 * Advance appends to the caller's list, so a test clears it between steps to see only the newest
 * firings. The last test spoils that controller in one way per case and compares the text Validate
 * returns.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimPlayback.h"

using namespace engine;

namespace {

// A door: "Idle" loops, "Entry" opens (2 s) and "Exit" closes (1 s) with a call at its end;
// layer 1 holds "Empty" and a looping "Walk" driven by the "Speed" parameter.
AnimController DoorController() {
    // The tests count on these lengths and rates, so changing a number here changes the expected
    // times below.
    AnimController c;
    c.clips = {{"Door_Entry", 2}, {"Door_Exit", 1}, {"Door_Idle", 4}, {"Walk", 0.5f}};
    c.parameters = {{"Speed", 1}};
    AnimLayer base;
    // The fields run name, clip, speed, loop, speed parameter, events. Event times are fractions
    // of the clip, so "Half" is due 1 s into the 2 s entry clip. "Exit" lists its end event before
    // its start event on purpose: firing has to follow time, not list order.
    base.states = {{"Idle", "Door_Idle", 1, true, "", {}},
                   {"Entry", "Door_Entry", 1, false, "", {{0.5f, "Half"}}},
                   {"Exit", "Door_Exit", 1, false, "", {{1.0f, "CloseAnim"}, {0.0f, "Begin"}}}};
    AnimLayer upper;
    // "Walk" is listed first, so this layer needs its default named. The base layer names none and
    // starts on its first state, "Idle".
    upper.defaultState = "Empty";
    upper.states = {{"Walk", "Walk", 1, true, "Speed", {{0.25f, "Step"}}},
                    {"Empty", "", 1, false, "", {}}};
    c.layers = {base, upper};
    return c;
}

// What one layer fired, as "state:function".
std::vector<std::string> Names(const std::vector<AnimFired>& fired, int layer) {
    // Keeps the order of firing, which the tests compare. An entry with no function name is the
    // clip's end and is written as "<end>".
    std::vector<std::string> out;
    for (const auto& f : fired)
        if (f.layer == layer)
            out.push_back(f.state + ":" + (f.function.empty() ? "<end>" : f.function));
    return out;
}

}  // namespace

TEST(AnimPlayback, StartsOnDefaultStates) {
    AnimPlayback p(DoorController());
    EXPECT_EQ(p.CurrentStateName(0), "Idle");
    EXPECT_EQ(p.CurrentStateName(1), "Empty");
    // There are only layers 0 and 1. Asking for a layer past the end gives an empty name.
    EXPECT_EQ(p.CurrentStateName(2), "");
    EXPECT_FLOAT_EQ(p.NormalizedTime(0), 0);
}

TEST(AnimPlayback, PlayIsImmediateAndDoesNotRestartTheCurrentState) {
    AnimPlayback p(DoorController());
    std::vector<AnimFired> fired;
    ASSERT_TRUE(p.Play("Entry"));
    EXPECT_EQ(p.CurrentStateName(0), "Entry");
    p.Advance(0.5f, fired);
    // 0.5 s of the 2 s clip is a quarter.
    EXPECT_FLOAT_EQ(p.NormalizedTime(0), 0.25f);
    ASSERT_TRUE(p.Play("Entry"));  // already playing: keeps its time
    EXPECT_FLOAT_EQ(p.NormalizedTime(0), 0.25f);
    ASSERT_TRUE(p.Play("Entry", 0, 0.0f));  // explicit time: always jumps
    EXPECT_FLOAT_EQ(p.NormalizedTime(0), 0.0f);
    // "Empty" has no clip, yet it still takes and keeps a start time.
    ASSERT_TRUE(p.Play("Empty", 1, 0.5f));
    EXPECT_FLOAT_EQ(p.NormalizedTime(1), 0.5f);

    // An unknown state or a layer out of range, on either side, returns false and leaves the
    // current state as it was.
    EXPECT_FALSE(p.Play("NoSuchState"));
    EXPECT_FALSE(p.Play("Entry", 5));
    EXPECT_FALSE(p.Play("Entry", -1));
    EXPECT_EQ(p.CurrentStateName(0), "Entry");
}

TEST(AnimPlayback, EventsAndClipEndFireOnceInOrderWhenPassed) {
    AnimPlayback p(DoorController());
    std::vector<AnimFired> fired;
    p.Play("Exit");
    p.Advance(0.4f, fired);  // the event at 0 is due on entry
    EXPECT_EQ(Names(fired, 0), (std::vector<std::string>{"Exit:Begin"}));
    fired.clear();
    p.Advance(0.6f, fired);  // lands exactly on the end
    // The step goes from 0.4 to exactly 1.0, so the end of a step counts as passed. At the same
    // moment the event comes before the clip's end. "Begin" fired in the step before and is not
    // repeated.
    EXPECT_EQ(Names(fired, 0), (std::vector<std::string>{"Exit:CloseAnim", "Exit:<end>"}));
    fired.clear();
    p.Advance(5.0f, fired);  // a finished one-shot state holds and stays silent
    EXPECT_TRUE(Names(fired, 0).empty());
    // Normalised time runs on past 1 in a finished state, while the clip time stays at the clip's
    // 1 s length.
    EXPECT_GT(p.NormalizedTime(0), 1.0f);
    EXPECT_FLOAT_EQ(p.ClipTime(0), 1.0f);
    EXPECT_EQ(p.CurrentClipName(0), "Door_Exit");
    EXPECT_EQ(p.CurrentClipName(1), "");

    // The explicit 0 is needed: "Exit" is still the current state, and a plain Play would keep its
    // finished time.
    p.Play("Exit", 0, 0.0f);  // replaying from the start fires again
    // One step of 3 s overshoots the 1 s clip, yet everything in it fires exactly once.
    p.Advance(3.0f, fired);
    EXPECT_EQ(Names(fired, 0),
              (std::vector<std::string>{"Exit:Begin", "Exit:CloseAnim", "Exit:<end>"}));
}

TEST(AnimPlayback, LoopingStateFiresEveryLapAndScalesByParameter) {
    AnimPlayback p(DoorController());
    std::vector<AnimFired> fired;
    p.Play("Walk", 1);
    p.Advance(1.0f, fired);  // 0.5 s clip: two laps
    EXPECT_EQ(Names(fired, 1),
              (std::vector<std::string>{"Walk:Step", "Walk:<end>", "Walk:Step", "Walk:<end>"}));
    // Normalised time counts whole laps, 1.0 / 0.5 = 2, while the clip time wraps back to 0 at
    // each lap.
    EXPECT_FLOAT_EQ(p.NormalizedTime(1), 2.0f);
    EXPECT_NEAR(p.ClipTime(1), 0.0f, 1e-6f);

    fired.clear();
    ASSERT_TRUE(p.SetFloat("Speed", 0.5f));
    p.Advance(0.5f, fired);  // 0.5 s at rate 0.5 on a 0.5 s clip: half a lap
    EXPECT_FLOAT_EQ(p.NormalizedTime(1), 2.5f);
    // Moving from 2.0 to 2.5 passes the step at 2.25. The lap end at 2.0 was already fired by the
    // previous call and must not come again.
    EXPECT_EQ(Names(fired, 1), (std::vector<std::string>{"Walk:Step"}));

    fired.clear();
    for (float stop : {0.0f, -3.0f}) {  // a stopped or reversed rate holds the pose
        ASSERT_TRUE(p.SetFloat("Speed", stop));
        p.Advance(1.0f, fired);
        EXPECT_FLOAT_EQ(p.NormalizedTime(1), 2.5f);
    }
    EXPECT_TRUE(Names(fired, 1).empty());
}

TEST(AnimPlayback, HugeStepFiresABoundedNumberOfLaps) {
    AnimPlayback p(DoorController());
    std::vector<AnimFired> fired;
    p.Play("Walk", 1);
    // A million seconds on a 0.5 s clip would be two million laps. At most 101 laps may fire, with
    // two entries each: the step and the end.
    p.Advance(1e6f, fired);
    const auto walk = Names(fired, 1);
    EXPECT_LE(walk.size(), 2u * 101u);
    EXPECT_FALSE(walk.empty());
}

TEST(AnimPlayback, Parameters) {
    AnimPlayback p(DoorController());
    EXPECT_TRUE(p.HasParameter("Speed"));
    EXPECT_FLOAT_EQ(p.GetFloat("Speed"), 1.0f);
    EXPECT_TRUE(p.SetFloat("Speed", 0.55f));
    EXPECT_FLOAT_EQ(p.GetFloat("Speed"), 0.55f);
    // Setting does not create a parameter. An unknown one is refused and reads as 0.
    EXPECT_FALSE(p.SetFloat("Nope", 2));
    EXPECT_FLOAT_EQ(p.GetFloat("Nope"), 0.0f);
}

TEST(AnimPlayback, ClipLengthSumMatchesNamesContainingThePart) {
    AnimPlayback p(DoorController());
    // 2 + 1 + 4 = 7: the three door clips count and "Walk" does not. The match may fall anywhere
    // in the name, as "Exit" shows.
    EXPECT_FLOAT_EQ(p.ClipLengthSum("Door_"), 7.0f);
    EXPECT_FLOAT_EQ(p.ClipLengthSum("Exit"), 1.0f);
    EXPECT_FLOAT_EQ(p.ClipLengthSum("Missing"), 0.0f);
}

TEST(AnimController, ValidateNamesTheFault) {
    // Each case damages a sound controller in one way and gives the exact message expected. The
    // lambdas capture nothing, so they convert to plain function pointers. The first case changes
    // nothing and expects an empty string, which is how Validate reports success.
    struct Case {
        const char* what;
        void (*spoil)(AnimController&);
        const char* expected;
    };
    const Case cases[] = {
        {"sound", [](AnimController&) {}, ""},
        {"zero clip", [](AnimController& c) { c.clips[0].length = 0; },
         "clip \"Door_Entry\" needs a positive length"},
        {"twice",
         [](AnimController& c) {
             c.clips.push_back({"Walk", 1});
         },
         "clip \"Walk\" is listed twice"},
        {"clip", [](AnimController& c) { c.layers[0].states[1].clip = "Gone"; },
         "layer 0 state \"Entry\" uses unknown clip \"Gone\""},
        {"param", [](AnimController& c) { c.parameters.clear(); },
         "layer 1 state \"Walk\" uses unknown parameter \"Speed\""},
        {"event", [](AnimController& c) { c.layers[0].states[2].events[0].time = 1.5f; },
         "layer 0 state \"Exit\" event \"CloseAnim\" needs a time in [0, 1]"},
        {"default", [](AnimController& c) { c.layers[1].defaultState = "Run"; },
         "layer 1 default state \"Run\" is not one of its states"},
        {"empty layer", [](AnimController& c) { c.layers.push_back({}); }, "layer 2 has no states"},
        {"dup state", [](AnimController& c) { c.layers[1].states[1].name = "Walk"; },
         "layer 1 state \"Walk\" is listed twice"},
        {"speed", [](AnimController& c) { c.layers[0].states[0].speed = -1; },
         "layer 0 state \"Idle\" needs a finite speed of 0 or more"},
    };
    for (const Case& c : cases) {
        // A fresh controller for each case, so that one fault cannot hide or add to the next.
        AnimController controller = DoorController();
        c.spoil(controller);
        EXPECT_EQ(controller.Validate(), c.expected) << c.what;
    }
}
