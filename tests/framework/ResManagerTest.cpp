/*
 * Checks how ResManager loads templates and scenes, reading from the fixtures folder under the
 * test directory. The runtime, the resource root and the template dictionary are static state that
 * outlives a test, so the fixture sets them afresh before each one. The template test tells a
 * cached load from a fresh one by the change in the resource read counter, and the scene test
 * drives its load by stepping the runtime.
 */
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "framework/ResManager.h"

namespace {

class ResManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Get().Reset();
        engine::Resources::SetRoot(std::string(WENDRY_TEST_DIR) + "/fixtures");
        ResManager::goDic().clear();
    }
    void TearDown() override { engine::Runtime::Get().Reset(); }
};

TEST_F(ResManagerTest, CachedTemplatesAreReadOnceAndMissesStayMissing) {
    long before = engine::Resources::readCount();
    engine::Node* a = ResManager::LoadTemplate("Prop/Box", true, {1, 0, 0});
    engine::Node* b = ResManager::LoadTemplate("Prop/Box", true);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // One read serves both calls, yet each call returns its own node.
    EXPECT_NE(a, b);
    EXPECT_EQ(engine::Resources::readCount() - before, 1);
    EXPECT_EQ(a->position(), engine::Vector3(1, 0, 0));

    before = engine::Resources::readCount();
    ResManager::LoadTemplate("Prop/Crate");  // not cached: every call reads
    ResManager::LoadTemplate("Prop/Crate");
    EXPECT_EQ(engine::Resources::readCount() - before, 2);
    EXPECT_FALSE(ResManager::goDic().count("Prop/Crate"));

    EXPECT_EQ(ResManager::LoadTemplate("Prop/NoSuchThing", true), nullptr);
    // A failed cached load leaves its key behind, so a key in the dictionary does not prove that a
    // template exists.
    EXPECT_TRUE(ResManager::goDic().count("Prop/NoSuchThing"));
    EXPECT_EQ(ResManager::LoadTemplate("Prop/NoSuchThing", true), nullptr);

    engine::Node* parent = engine::Node::Create("Canvas");
    engine::Node* ui = ResManager::LoadTemplateUI("Prop/Box", parent);
    EXPECT_EQ(ui->parent(), parent);
}

TEST_F(ResManagerTest, AsyncLoadCallsBackOnceAfterSetUp) {
    int calls = 0;
    bool opSetDuringLoad = false;
    ResManager::AsyncLoadScene("Empty", [&] {
        ++calls;
        opSetDuringLoad = ResManager::AsyncOp != nullptr;
    });
    // The op is set before any frame runs and is still set inside the callback. The second step
    // shows that the callback does not repeat.
    EXPECT_NE(ResManager::AsyncOp, nullptr);
    engine::Runtime::Step(0.1f);
    engine::Runtime::Step(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(opSetDuringLoad);
    EXPECT_EQ(ResManager::AsyncOp, nullptr);
    EXPECT_EQ(engine::SceneManager::Get().ActiveScene()->name(), "Empty");
}

}  // namespace
