// Furniture looks from data, headless: every kind the game places builds visible shapes.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderServer.h"
#include "furniture/FurnitureLook.h"

using namespace engine;

namespace {

class FurnitureLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Get().Reset();
        Resources::SetRoot(WENDRY_DATA_DIR);
        // The render server is created after the reset and, being a member, outlives TearDown, so
        // the second reset runs while the server still exists.
        server = std::make_unique<RenderServer>(std::make_unique<NullBackend>());
    }
    void TearDown() override { Runtime::Get().Reset(); }
    std::unique_ptr<RenderServer> server;
};

TEST_F(FurnitureLookTest, EveryFurnitureKindBuildsVisibleShapesAndUnknownKindsAreNamed) {
    for (const char* kind : {"Bed", "Wardrobe", "Table", "Chair", "Bookshelf", "Generator",
                             "CoffeeMachine", "Camera", "Door", "GlassDoor", "Pipe"}) {
        Node* n = Node::Create(kind);
        Node* look = FurnitureLook::Build(n, kind);
        ASSERT_NE(look, nullptr) << kind;
        auto renderers = look->GetComponentsInChildren<MeshRenderer>();
        // Two renderers is the floor, so a kind whose look comes out as a single mesh fails here.
        EXPECT_GE(renderers.size(), 2u) << kind;
        // A renderer without a material ends the whole test at once, with the kind and the node
        // path in the message.
        for (MeshRenderer* r : renderers)
            ASSERT_NE(r->sharedMaterial(), nullptr) << kind << " " << r->node()->Path();
    }
    // Earlier lines are dropped first, so a line naming Sofa can only come from the Build call
    // below.
    Log::ClearLines();
    EXPECT_EQ(FurnitureLook::Build(Node::Create("X"), "Sofa"), nullptr);
    EXPECT_TRUE(Log::Contains("Sofa", LogLevel::Error));
}

}  // namespace
