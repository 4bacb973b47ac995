/*
 * Brings up the services, a null render backend and the first Basic outpost for each test, then
 * lets the test build a map from JSON and start the night on it. The calls go in that order:
 * SetUp, LoadMap, StartNight, and then Frames or Seconds to move time on. An event monitor records
 * the names of triggered events, which Sent counts afterwards. TestUnit stands in for a unit
 * wherever a service asks for a position, an earplug or the player.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "campaign/NightLauncher.h"
#include "campaign/OutpostManager.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderServer.h"
#include "framework/EventManager.h"
#include "framework/GameRoot.h"
#include "map/AreaPoint.h"
#include "map/AudioManaqer.h"
#include "map/BattleManager.h"
#include "map/NightUnit.h"
#include "tests/framework/RootFixture.h"
#include "ui/PlayWnd.h"

// A unit standing somewhere, for the services that ask where a unit is.
struct TestUnit : NightUnit {
    // Created together with the unit, so a TestUnit belongs in a test body: as a fixture member it
    // would be built before SetUp has run.
    engine::Node* node = engine::Node::Create("TestUnit");
    bool player = false;
    bool earplug = false;
    engine::Node* UnitNode() const override { return node; }
    bool IsPlayer() const override { return player; }
    bool HasEarplug() const override { return earplug; }
};

// The run-wide services and a small fixture map in the night's scene, on the game's own data.
class NightFixture : public RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        // Player is static and may still refer to a unit that lived on an earlier test's stack, so
        // each night begins without one.
        BattleManager::Player = {};
        render = std::make_unique<engine::RenderServer>(std::make_unique<engine::NullBackend>());
        events.clear();
        EventManager::SetMonitor(
            [this](const std::string& name, const std::string&) { events.push_back(name); });
        NightLauncher::EnsureServices();
        OutpostManager::SetOutpost(OutpostManager::GetOutpost(OutpostType::Basic, 1), false);
        engine::Runtime::Step(0);
    }
    void TearDown() override {
        // The monitor captures this fixture, so it has to be gone before the fixture is.
        EventManager::SetMonitor(nullptr);
        RootFixture::TearDown();
        // Released after the base has torn down, so the render server outlives whatever that step
        // still destroys.
        render.reset();
    }

    // Builds tests/map/fixtures/<name>.json as the night's scene.
    void LoadMap(const std::string& name = "SmallMap") {
        std::string text, error;
        ASSERT_TRUE(engine::Resources::ReadFile(
            std::string(WENDRY_TEST_DIR) + "/fixtures/" + name + ".json", text));
        engine::Json j;
        ASSERT_TRUE(engine::Json::Parse(text, j, error)) << error;
        auto& sm = engine::SceneManager::Get();
        engine::Scene* scene = sm.CreateScene("PlayMap");
        // The scene is made active before the nodes are built, so code that asks for the active
        // scene meanwhile gets the new one.
        sm.SetActiveScene(scene);
        // Each entry is built with no parent, in the order of the file. The first one that fails
        // ends the loading and reports its error.
        for (const engine::Json& nj : j.find("nodes")->items())
            ASSERT_TRUE(engine::Template::Build(nj, name, nullptr, scene, error)) << error;
        engine::Runtime::Step(0);
    }
    void StartNight() {
        // The title's music would cross-fade into the night's: these nights start silent.
        if (AudioManaqer* audio = AudioManaqer::Instance())
            for (const auto& slot : audio->audMusics)
                if (slot.key) slot.key->Stop();
        BattleManager::GameStart();
        engine::Runtime::Step(0);
    }
    static AreaPoint* Area(const std::string& baseName) {
        // An unknown name gives null; if several areas match, the first is taken.
        auto found = BattleManager::StringToArea({baseName});
        return found.empty() ? nullptr : found.front();
    }
    static void Frames(int n) { RootFixture::Frames(n, 1.0f / 60); }
    // The cast cuts off the fraction, so the added half rounds to the nearest frame: 3 seconds
    // become 180.5 and then 180 frames.
    static void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    static PlayWnd& Play() { return *PlayWnd::Instance(); }

    // Counts exact matches since SetUp, including events sent while the night was starting.
    int Sent(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }

    std::unique_ptr<engine::RenderServer> render;
    std::vector<std::string> events;
};
