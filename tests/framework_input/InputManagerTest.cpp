/*
 * Tests the game's own input manager with the bindings from the data folder. The fixture builds a
 * GameRoot, which supplies the window state, and instantiates the manager from its template, then
 * steps once so both start. Tests change the window state, press raw keys and compare the set of
 * actions that went down. The last test lays the player's saved keys over the authored ones, both
 * in a running manager and in one started later.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Storage.h"
#include "framework/ArchivesData_SO.h"
#include "framework/GameRoot.h"
#include "framework/InputManager.h"
#include "tests/framework/SaveFolder.h"

using engine::Input;
using WS = GameRoot::WindowState;
namespace Key = engine::Key;

namespace {

class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Get().Reset();
        engine::SceneManager::Get().CreateScene("BindingsTest");
        // The root has to be set before Instantiate below, which looks the template up under it.
        engine::Resources::SetRoot(WENDRY_DATA_DIR);
        saveFolder = std::make_unique<SaveFolder>();
        engine::Log::ClearLines();
        Input::Reset();
        engine::Node::Create("GameRoot")->AddComponent<GameRoot>();
        engine::Node* n = engine::Resources::Instantiate("GameData/InputManager");
        ASSERT_NE(n, nullptr);
        manager = n->GetComponent<InputManager>();
        ASSERT_NE(manager, nullptr);
        engine::Runtime::Step(0.02f);
    }
    void TearDown() override {
        // The nodes go before the save folder is dropped, so the folder outlives whatever the test
        // had running.
        engine::Runtime::Get().Reset();
        saveFolder.reset();
        Input::Reset();
    }
    // Every action whose key went down this frame.
    static std::vector<InputState> Pressed() {
        // Walking the whole enum table catches actions that should have stayed silent as well. The
        // result is in table order, which matters because callers compare vectors.
        std::vector<InputState> out;
        for (const EnumEntry& e : EnumText<InputState>::table)
            if (InputManager::GetDown(static_cast<InputState>(e.value)))
                out.push_back(static_cast<InputState>(e.value));
        return out;
    }
    // Per process: the same test runs at once in other checkouts and build trees.
    std::unique_ptr<SaveFolder> saveFolder;
    InputManager* manager = nullptr;
};

}  // namespace

TEST_F(InputManagerTest, AuthoredBindingsAreReadInOrder) {
    const auto& list = manager->inputList;
    ASSERT_EQ(list.size(), 9u);
    // Each entry's position must equal its action's enum value, 0 to 8, so list[6] and list[8]
    // below can be read as actions 6 and 8.
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(static_cast<std::size_t>(list[i].key), i);
    EXPECT_EQ(list[6].value.MainValue, Key::F);
    EXPECT_EQ(list[8].value.Window, static_cast<int>(WS::Select));
    EXPECT_FALSE(engine::Log::Contains("bound again", engine::LogLevel::Error));
}

TEST_F(InputManagerTest, EachKeyMeansItsActionOnlyInItsWindowState) {
    using S = InputState;
    struct Case {
        WS window;
        engine::KeyCode key;
        std::vector<InputState> pressed;
    };
    // An empty list means the key must do nothing there. Escape shows the split best: EscGame in
    // Game, EscWnd in Select, nothing in Transition.
    const Case cases[] = {
        {WS::Game, Key::F, {S::Flashlight}},
        {WS::Transition, Key::F, {}},
        {WS::Select, Key::F, {}},
        {WS::Game, Key::Escape, {S::EscGame}},
        {WS::Select, Key::Escape, {S::EscWnd}},
        {WS::Transition, Key::Escape, {}},
        {WS::Game, Key::LeftShift, {S::Shift}},
        {WS::Game, Key::E, {S::E}},
        {WS::Game, Key::W, {S::Front}},
        {WS::Game, Key::S, {S::After}},
        {WS::Game, Key::A, {S::Left}},
        {WS::Game, Key::D, {S::Right}},
        {WS::Game, Key::Q, {}},
        {WS::Game, Key::RightShift, {}},
    };
    for (const Case& c : cases) {
        GameRoot::SetGameState(c.window);
        Input::SetKey(c.key, true);
        engine::Runtime::Step(0.02f);
        EXPECT_EQ(Pressed(), c.pressed)
            << Input::KeyName(c.key) << " in " << EnumText<WS>::Name(c.window);
        // The key goes up and a frame passes before the next row, so that each row begins with a
        // new press. F, for one, is used in three rows running.
        Input::SetKey(c.key, false);
        engine::Runtime::Step(0.02f);
    }
}

// With no GameRoot to ask, the window state counts as Game, so F still switches the flashlight.
TEST_F(InputManagerTest, WithoutAGameRootBindingsForGameAreLive) {
    engine::Object::Destroy(GameRoot::Instance()->node());
    Input::SetKey(Key::F, true);
    engine::Runtime::Step(0.02f);
    EXPECT_TRUE(InputManager::GetDown(InputState::Flashlight));
}

TEST_F(InputManagerTest, ThePlayersKeysFromTheArchiveLieOverTheAuthoredOnes) {
    ArchivesData_SO& arch = *ArchivesData_SO::playArchive();
    const auto item = [](engine::KeyCode main, engine::KeyCode spare) {
        InputItem i;
        i.Window = static_cast<int>(WS::Select);  // the authored window state holds
        i.MainValue = main;
        i.SpareValue = spare;
        return i;
    };
    arch.keyBindings = {{InputState::Flashlight, item(Key::G, Key::H)},
                        {InputState::E, item(Key::None, Key::R)}};  // no main key: ignored
    // Hands the archive's keys to the manager that is already running, which is why the bindings
    // are read back without another step.
    arch.Apply(false);
    const InputItem* light = InputManager::Binding(InputState::Flashlight);
    ASSERT_NE(light, nullptr);
    // The archive's item said Select, yet Game stays: only the keys are taken over from the
    // player's entry.
    EXPECT_EQ(light->Window, static_cast<int>(WS::Game));
    EXPECT_EQ(light->MainValue, Key::G);
    EXPECT_EQ(light->SpareValue, Key::H);
    // The archive entry for E has no main key, so it is dropped as a whole. Its spare R is not
    // taken either, and the authored E without a spare remains.
    EXPECT_EQ(InputManager::Binding(InputState::E)->MainValue, Key::E);
    EXPECT_EQ(InputManager::Binding(InputState::E)->SpareValue, Key::None);
    // A manager that starts later starts with them.
    engine::Object::Destroy(manager->node());
    engine::Runtime::Step(0.02f);
    // The dictionary is static and would outlast the destroyed manager. Emptying it means that the
    // G found below was put there by the new one.
    InputManager::inputDic.clear();
    ASSERT_NE(engine::Resources::Instantiate("GameData/InputManager"), nullptr);
    engine::Runtime::Step(0.02f);
    EXPECT_EQ(InputManager::Binding(InputState::Flashlight)->MainValue, Key::G);
    GameRoot::SetGameState(WS::Game);
    Input::SetKey(Key::G, true);
    engine::Runtime::Step(0.02f);
    EXPECT_EQ(Pressed(), std::vector<InputState>{InputState::Flashlight});
}
