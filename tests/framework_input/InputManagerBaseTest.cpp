/*
 * Exercises the generic binding manager with two small enums in place of the game's own. A test
 * gives the manager a list of pairs, sets raw keys on Input, steps the runtime one frame and asks
 * the manager's static queries what each action does. Keys set between frames are meant to be seen
 * after the next step. Runtime and Input are global, so both are reset around each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "framework/InputManagerBase.h"

using engine::Input;
namespace Key = engine::Key;

namespace {

enum class Act { Jump, Fire, Unbound };
enum class Screen { Play, Menu };

// The window state is a plain public field, so a test can change it between two queries without
// running a frame.
class TestBindings : public InputManagerBase<Act, Screen> {
public:
    Screen screen = Screen::Play;
    Screen NowWindowState() const override { return screen; }
};

InputItem Bind(Screen w, engine::KeyCode main, engine::KeyCode spare = Key::None) {
    InputItem item;
    // The item stores its window as a number, so Play becomes 0 and Menu becomes 1.
    item.Window = static_cast<int>(w);
    item.MainValue = main;
    item.SpareValue = spare;
    return item;
}

class InputManagerBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Get().Reset();
        engine::SceneManager::Get().CreateScene("BindingsTest");
        engine::Log::ClearLines();
        Input::Reset();
    }
    void TearDown() override {
        engine::Runtime::Get().Reset();
        Input::Reset();
    }
    // A started manager with these bindings.
    TestBindings* Start(std::vector<KVP<Act, InputItem>> list) {
        auto* m = engine::Node::Create("Bindings")->AddComponent<TestBindings>();
        // The list has to be in place before the step, because the manager takes its bindings from
        // it on starting.
        m->inputList = std::move(list);
        engine::Runtime::Step(0.02f);
        return m;
    }
    static void Frame() { engine::Runtime::Step(0.02f); }
};

}  // namespace

TEST_F(InputManagerBaseTest, ActionIsLiveOnlyInItsWindowState) {
    TestBindings* m = Start(
        {{Act::Jump, Bind(Screen::Play, Key::Space)}, {Act::Fire, Bind(Screen::Menu, Key::Space)}});
    Input::SetKey(Key::Space, true);
    Frame();
    EXPECT_TRUE(TestBindings::Get(Act::Jump));
    EXPECT_TRUE(TestBindings::GetDown(Act::Jump));
    EXPECT_FALSE(TestBindings::Get(Act::Fire));
    // No frame runs after this change, so the window state is looked at when the query is made.
    // The same press of Space now answers for Fire.
    m->screen = Screen::Menu;
    EXPECT_FALSE(TestBindings::Get(Act::Jump));
    EXPECT_TRUE(TestBindings::Get(Act::Fire));
    EXPECT_FALSE(TestBindings::Get(Act::Unbound));
    EXPECT_EQ(TestBindings::GetState(Act::Unbound), 0);
}

// Follows GetState through a whole press: 1 in the frame the key goes down, 2 while held, 3 in the
// frame of a release and 0 at rest.
TEST_F(InputManagerBaseTest, MainAndSpareKeys) {
    Start({{Act::Jump, Bind(Screen::Play, Key::Space, Key::Return)}});
    Input::SetKey(Key::Space, true);
    Input::SetKey(Key::Return, true);
    Frame();
    EXPECT_TRUE(TestBindings::Get(Act::Jump));
    EXPECT_EQ(TestBindings::GetState(Act::Jump), 1);
    Frame();
    EXPECT_EQ(TestBindings::GetState(Act::Jump), 2);

    Input::SetKey(Key::Return, false);  // the spare goes up while the main is still held
    Frame();
    // The release of either key counts as the action's release, and 3 wins over the 2 that the
    // held main key would give. Releasing the main key afterwards reports a second one.
    EXPECT_TRUE(TestBindings::GetUp(Act::Jump));
    EXPECT_EQ(TestBindings::GetState(Act::Jump), 3);
    Input::SetKey(Key::Space, false);
    Frame();
    EXPECT_TRUE(TestBindings::GetUp(Act::Jump));
    Frame();
    EXPECT_EQ(TestBindings::GetState(Act::Jump), 0);
}

TEST_F(InputManagerBaseTest, PressAndReleaseInOneFrameIsState3) {
    Start({{Act::Jump, Bind(Screen::Play, Key::Space)}});
    Input::SetKey(Key::Space, true);
    Input::SetKey(Key::Space, false);
    Frame();
    EXPECT_TRUE(TestBindings::GetDown(Act::Jump));
    // The press is still visible through GetDown, but GetState has one number to give and the
    // release takes precedence over 1.
    EXPECT_EQ(TestBindings::GetState(Act::Jump), 3);
}

TEST_F(InputManagerBaseTest, RepeatedActionStopsTheFillingThere) {
    Start({{Act::Jump, Bind(Screen::Play, Key::Space)},
           {Act::Jump, Bind(Screen::Play, Key::Return)},
           {Act::Fire, Bind(Screen::Play, Key::F)}});
    // Action 0 is Jump's enum value, and entries count from 0, so entry 1 is the second pair.
    EXPECT_TRUE(
        engine::Log::Contains("action 0 is bound again at entry 1", engine::LogLevel::Error));
    Input::SetKey(Key::Return, true);
    Input::SetKey(Key::F, true);
    Frame();
    EXPECT_FALSE(TestBindings::Get(Act::Jump)) << "the first binding stands";
    EXPECT_FALSE(TestBindings::Get(Act::Fire)) << "pairs after the repeat are not read";
}

TEST_F(InputManagerBaseTest, NoManagerNoActions) {
    TestBindings* m = Start({{Act::Jump, Bind(Screen::Play, Key::Space)}});
    Input::SetKey(Key::Space, true);
    Frame();
    ASSERT_TRUE(TestBindings::Get(Act::Jump));
    // Space is never released, so the false below comes from the missing manager and not from the
    // key.
    engine::Object::Destroy(m->node());
    Frame();
    EXPECT_FALSE(TestBindings::Get(Act::Jump));
}
