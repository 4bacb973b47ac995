/*
 * Builds the game root for window tests on a render server with a null backend. The server is
 * created before RootFixture::SetUp and released after its TearDown, so it outlives the root.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "campaign/NightLauncher.h"
#include "engine/core/Runtime.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderServer.h"
#include "tests/framework/RootFixture.h"
#include "ui/WndManager.h"

// The game root with the window manager and its windows, on the game's own layouts.
class UiFixture : public RootFixture {
protected:
    void SetUp() override {
        render = std::make_unique<engine::RenderServer>(std::make_unique<engine::NullBackend>());
        RootFixture::SetUp();
        NightLauncher::EnsureServices();
        engine::Runtime::Step(0);
    }
    void TearDown() override {
        RootFixture::TearDown();
        render.reset();
    }
    // Rounds to whole frames at 60 a second: 0.25 gives 15.5, cut to 15 frames.
    static void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f), 1.0f / 60); }
    std::unique_ptr<engine::RenderServer> render;
};
