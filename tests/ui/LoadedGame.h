/*
 * Gives each test a freshly reset engine runtime and event manager over the game's real data,
 * drawn by a null backend. Both are reset before the services are created, one step of zero time
 * follows, and teardown resets both again.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "campaign/NightLauncher.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderServer.h"
#include "framework/EventManager.h"
#include "tests/framework/SaveFolder.h"

// The game root as the game loads it, with its touch sticks, windows and subtitles.
class LoadedGame : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Get().Reset();
        EventManager::Clear();
        engine::Resources::SetRoot(WENDRY_DATA_DIR);
        NightLauncher::EnsureServices();
        engine::Runtime::Step(0);
    }
    void TearDown() override {
        engine::Runtime::Get().Reset();
        EventManager::Clear();
    }
    engine::RenderServer render{std::make_unique<engine::NullBackend>()};
    SaveFolder save;
};
