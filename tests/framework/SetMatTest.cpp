/*
 * Checks two Tool helpers for materials: collecting a model's renderers into a group, and writing
 * a batch of property overrides to several renderers. A batch is opened with StartSetMat, filled
 * by chained Set calls and closed by End, after which the property blocks are read back from the
 * renderers. The batch gathers its values in a static block, which has to be empty again after
 * End.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderServer.h"
#include "framework/Tool.h"

namespace {

class SetMatTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Get().Reset();
        engine::Log::ClearLines();
        server = std::make_unique<engine::RenderServer>(std::make_unique<engine::NullBackend>());
    }
    void TearDown() override {
        // The runtime is reset while the render server still exists, the reverse of the order in
        // SetUp.
        engine::Runtime::Get().Reset();
        server.reset();
    }
    std::unique_ptr<engine::RenderServer> server;
};

TEST_F(SetMatTest, GroupsTakeTheFirstRendererOfTheModelAndOfEachChild) {
    engine::Node* model = engine::Node::Create("Desk");
    engine::Node* top = engine::Node::Create("Top", model);
    auto* topRenderer = top->AddComponent<engine::MeshRenderer>("Box", "Wood");
    // Legs has no renderer of its own, so the search has to go down to Leg to find one for this
    // child.
    engine::Node* legs = engine::Node::Create("Legs", model);
    engine::Node* leg = engine::Node::Create("Leg", legs);
    auto* legRenderer = leg->AddComponent<engine::MeshRenderer>("Box", "Wood");
    engine::Node::Create("Empty", model);
    auto group = Tool::GetRendererGroup(model);
    ASSERT_EQ(group.size(), 3u);  // the model's first renderer appears again for its own child
    EXPECT_EQ(group[0], topRenderer);
    EXPECT_EQ(group[1], topRenderer);
    EXPECT_EQ(group[2], legRenderer);
    // A model without any renderer gives an empty group and a log line that starts with its name.
    EXPECT_TRUE(Tool::GetRendererGroup(engine::Node::Create("Bare")).empty());
    EXPECT_TRUE(engine::Log::Contains("Bare没有找到渲染材质"));
}

TEST_F(SetMatTest, ABatchSpreadsTheFirstRenderersOverridesAndClearsAfter) {
    auto* a = engine::Node::Create("A")->AddComponent<engine::MeshRenderer>("Box", "Wood");
    auto* b = engine::Node::Create("B")->AddComponent<engine::MeshRenderer>("Box", "Wood");
    engine::PropertyBlock own;
    own.SetFloat("_Scale", 2.0f);
    a->SetPropertyBlock(own);
    // The values go to both renderers, but b is the one checked, since it started without
    // overrides. The string is a type that Set cannot use: it logs an error and leaves no entry,
    // while the rest of the chain still applies.
    Tool::StartSetMat({a, b})
        .Set("_WhiteFocusOutline", 1)
        .Set("TintColor", engine::Color(0.5f, 0.5f, 0.5f, 0.5f))
        .Set("_MainTex_ST", Vec4{1, 1, 0.9f, 0})
        .Set("bad", std::string("x"))
        .End();
    engine::PropertyBlock got;
    b->GetPropertyBlock(got);
    EXPECT_FLOAT_EQ(got.GetFloat("_Scale"), 2.0f);  // taken over from the first renderer
    EXPECT_EQ(got.GetInt("_WhiteFocusOutline"), 1);
    EXPECT_EQ(got.GetColor("TintColor"), engine::Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_FALSE(got.Has("bad"));
    EXPECT_TRUE(engine::Log::Contains("错误:无法使用类型", engine::LogLevel::Error));
    EXPECT_TRUE(SetMat::mpb().Empty());
    Tool::StartSetMat(b).Set("_WhiteFocusOutline", 70000).End();  // ints travel as 16 bits
    b->GetPropertyBlock(got);
    // 70000 does not fit in 16 bits, so 70000 - 65536 = 4464 is what arrives.
    EXPECT_EQ(got.GetInt("_WhiteFocusOutline"), static_cast<std::int16_t>(70000));
}

}  // namespace
