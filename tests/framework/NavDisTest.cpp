#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "framework/Tool.h"

using engine::Vector3;

namespace {

class NavDisTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Runtime::Get().Reset(); }
    void TearDown() override { engine::Runtime::Get().Reset(); }
    void Box(engine::Node* map, Vector3 center, Vector3 size) {
        engine::Node* n = engine::Node::Create("part", map);
        n->SetPosition(center);
        n->SetLayer(engine::Layers::Ground);
        n->AddComponent<engine::BoxCollider>()->size = size;
    }
};

TEST_F(NavDisTest, WalksAroundWallsAndAddsTheGapOfAPartialPath) {
    engine::Node* map = engine::Node::Create("Map");
    Box(map, {0, -0.5f, 0}, {20, 1, 20});    // floor
    Box(map, {-2, 1.5f, 0}, {16, 3, 0.3f});  // wall across z = 0 with a gap at the east end
    Box(map, {30, -0.5f, 0}, {4, 1, 4});     // an island nobody can walk to
    map->AddComponent<engine::NavMeshSurface>();

    float straight = Tool::LoginDis(Vector3(-5, 0, -3), Vector3(-5, 0, 3));
    float walked = Tool::NavDis({-5, 0, -3}, {-5, 0, 3});
    EXPECT_GT(walked, straight + 10);  // round the east end of the wall

    float partial = Tool::NavDis({0, 0, 5}, {30, 0, 0});
    EXPECT_GT(partial, 25.0f);  // path to the floor's edge plus the gap to the island

    EXPECT_FLOAT_EQ(Tool::NavDis({100, 0, 100}, {200, 0, 200}), 0.0f);  // off the mesh: no path
}

}  // namespace

namespace {

// Stands in for a student: a node with a body size.
class Body : public engine::Behaviour {
public:
    float size = 0.5f;
};
engine::Vector3 PosOf(const Body* b) { return b->node()->position(); }
float BodySizeOf(const Body& b) { return b.size; }

TEST(CollisionDis, SubtractsBodySizesAndAnswers999ForTheGone) {
    engine::Runtime::Get().Reset();
    Body* a = engine::Node::Create("A")->AddComponent<Body>();
    Body* b = engine::Node::Create("B")->AddComponent<Body>();
    b->node()->SetPosition({3, 5, 4});
    b->size = 1.0f;
    EXPECT_FLOAT_EQ(Tool::CollisionDis(Vector3(0, 0, 0), b), 4.0f);
    EXPECT_FLOAT_EQ(Tool::CollisionDis(b, Vector3(0, 0, 0)), 4.0f);
    EXPECT_FLOAT_EQ(Tool::CollisionDis(a, b), 3.5f);
    engine::Object::Destroy(b->node());
    EXPECT_FLOAT_EQ(Tool::CollisionDis(Vector3(0, 0, 0), b), 999.0f);  // gone at once
    EXPECT_FLOAT_EQ(Tool::CollisionDis(a, b), 999.0f);
    EXPECT_FLOAT_EQ(Tool::CollisionDis(Vector3(0, 0, 0), static_cast<Body*>(nullptr)), 999.0f);
    engine::Runtime::Get().Reset();
}

}  // namespace
