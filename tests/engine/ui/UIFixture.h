/*
 * Gives each UI test a reset runtime, input state and event system, with one canvas already
 * attached to a node and a 1920 by 1080 screen set just before it is created.
 */
#pragma once
// A fresh frame loop with one canvas at the reference size for every UI test.
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIServer.h"

class UIFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Get().Reset();
        engine::Input::Reset();
        engine::ui::UIServer::Get().Events().Reset();
        engine::ui::Canvas::SetScreenSize({1920, 1080});
        canvasNode = engine::Node::Create("Canvas");
        canvas = canvasNode->AddComponent<engine::ui::Canvas>();
    }
    void TearDown() override {
        engine::ui::UIServer::Get().Events().Reset();
        engine::Runtime::Get().Reset();
    }
    engine::ui::EventSystem& events() { return engine::ui::UIServer::Get().Events(); }

    // Both pointers are filled by SetUp and the fixture never deletes them; use them only inside a
    // test body.
    engine::Node* canvasNode = nullptr;
    engine::ui::Canvas* canvas = nullptr;
};
