#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "framework/EventManager.h"
#include "framework/GameRoot.h"
#include "tests/framework/SaveFolder.h"

// A fresh frame loop with a live game root, on the game's own data.
class RootFixture : public ::testing::Test {
protected:
    void SetUp() override {
        save = std::make_unique<SaveFolder>();
        engine::Runtime::Get().Reset();
        engine::Time::SetTimeScale(1);
        engine::Log::ClearLines();
        EventManager::Clear();
        engine::Resources::SetRoot(WENDRY_DATA_DIR);
        root = engine::Node::Create("GameRoot")->AddComponent<GameRoot>();
        engine::Runtime::Step(0.0f);  // Start runs; the game root ticks from the next frame
    }
    void TearDown() override {
        engine::Runtime::Get().Reset();
        engine::Time::SetTimeScale(1);
        EventManager::Clear();
        save.reset();
    }
    static void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) engine::Runtime::Step(dt);
    }
    GameRoot* root = nullptr;
    std::unique_ptr<SaveFolder> save;
};
