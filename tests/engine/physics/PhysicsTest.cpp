/*
 * Builds small scenes of collider nodes and checks what Physics::Raycast and Physics::ClosestPoint
 * report about them. The scene is global, so the fixture resets the Runtime around each test.
 * Layer changes and switching nodes or colliders on and off are expected to show in the very next
 * cast. After moving a node or editing a shape that has already been cast against, the tests first
 * call Runtime::Step or Physics::SyncTransforms, which bring the shapes up to date.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Get().Reset();
        // Keeps a message logged by an earlier test from satisfying Log::Contains.
        Log::ClearLines();
    }
    void TearDown() override { Runtime::Get().Reset(); }

    static Node* Box(const char* name, Vector3 pos, Vector3 size, int layer,
                     Node* parent = nullptr) {
        Node* n = Node::Create(name, parent);
        n->SetPosition(pos);
        n->SetLayer(layer);
        // The size is set after the collider is attached and no sync follows, so callers that cast
        // at once rely on a new collider taking its size by the first cast.
        n->AddComponent<BoxCollider>()->size = size;
        return n;
    }
};

// A failure is reported at the lines in here, not at the caller's, so the axis is known at once
// but the case is not.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(PhysicsTest, RayReportsTheClosestHitWithPointNormalAndDistance) {
    // The nearest box is created neither first nor last, so creation order cannot give the right
    // answer by chance.
    Box("far", {0, 0, 8}, {1, 1, 1}, Layers::Ground);
    Node* nearBox = Box("near", {0, 0, 3}, {1, 1, 1}, Layers::Ground);
    Box("middle", {0, 0, 5}, {1, 1, 1}, Layers::Ground);
    RaycastHit hit;
    // The direction has length 2 on purpose: the distance must still come out in world units, 3 -
    // 0.5 = 2.5 to the front face.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, 20, Layers::All, hit));
    EXPECT_EQ(hit.node, nearBox);
    EXPECT_EQ(hit.collider, nearBox->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    ExpectNear(hit.point, {0, 0, 2.5f});
    ExpectNear(hit.normal, {0, 0, -1});
    // The length limit is respected, and a zero direction casts nothing.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 2.4f, Layers::All, hit));
    // The same hit still held the near box, so a miss has to clear it.
    EXPECT_EQ(hit.node, nullptr);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 20, Layers::All, hit));
}

TEST_F(PhysicsTest, EachPrimitiveIsHitOnItsSurface) {
    Node* s = Node::Create("sphere");
    s->SetPosition({0, 0, 10});
    s->SetLocalScale({1, 2, 1});  // radius 0.5 scaled by the largest axis
    // The radius becomes 0.5 * 2 = 1 on every axis; the shape stays a sphere and does not stretch.
    // The ray along z therefore meets it at 10 - 1 = 9, and the one from y = 5 at 4.
    s->AddComponent<SphereCollider>();
    Node* c = Node::Create("capsule");
    c->SetPosition({10, 0, 0});
    auto* capsule = c->AddComponent<CapsuleCollider>();
    capsule->direction = 2;  // lying along z, 3 long
    // The height includes both caps: with radius 0.5 the cylinder covers z from -1 to 1 and the
    // tips lie at -1.5 and 1.5. The ray at z = 1.3 is 0.3 past the cap's centre, so it meets the
    // cap at height sqrt(0.25 - 0.09) = 0.4, after 4.6, with normal (0, 0.4, 0.3) / 0.5 = (0, 0.8,
    // 0.6).
    capsule->height = 3;
    Node* b = Node::Create("box");
    b->SetPosition({-10, 0, 0});
    // Turned by 45 degrees, the box points an edge at the ray; that edge is half a diagonal,
    // sqrt(2), from the centre.
    b->SetRotation(Quaternion::Euler(0, 45, 0));
    b->AddComponent<BoxCollider>()->size = {2, 2, 2};
    struct Case {
        Vector3 origin, dir;
        Node* node;
        float distance;
        Vector3 normal;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, s, 9.0f, {0, 0, -1}},
        {{0, 5, 10}, {0, -1, 0}, s, 4.0f, {0, 1, 0}},
        {{10, 5, 0.8f}, {0, -1, 0}, c, 4.5f, {0, 1, 0}},        // side of the cylinder
        {{10, 0, -5}, {0, 0, 1}, c, 3.5f, {0, 0, -1}},          // tip of a cap
        {{10, 5, 1.3f}, {0, -1, 0}, c, 4.6f, {0, 0.8f, 0.6f}},  // over a cap
        {{-10, 0, -5}, {0, 0, 1}, b, 5 - std::sqrt(2.0f), {}},  // onto the turned edge
    };
    for (const Case& k : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(k.origin, k.dir, 20, Layers::All, hit)) << k.origin.ToString();
        EXPECT_EQ(hit.node, k.node);
        EXPECT_NEAR(hit.distance, k.distance, 1e-3f) << k.origin.ToString();
        // Holds only while the directions in the table have unit length.
        ExpectNear(hit.point, k.origin + k.dir * k.distance);
        if (k.node != b) ExpectNear(hit.normal, k.normal);  // the box is met on an edge
    }
    RaycastHit hit;
    // The ray runs 0.6 from the capsule's axis, just outside the radius of 0.5.
    EXPECT_FALSE(Physics::Raycast({10, 0.6f, -5}, {0, 0, 1}, 20, Layers::All, hit))
        << "passes beside the capsule";
}

TEST_F(PhysicsTest, MasksSelectLayers) {
    Node* glass = Box("glass", {0, 0, 2}, {2, 2, 0.1f}, Layers::Glass);
    Node* prop = Box("prop", {0, 0, 4}, {1, 1, 1}, Layers::Prop);
    Node* unit = Box("unit", {0, 0, 6}, {1, 1, 1}, Layers::Unit);
    struct Case {
        unsigned mask;
        Node* expected;
    } cases[] = {
        {Layers::Mask({"Ground", "Prop", "Glass", "Unit"}), glass},
        {Layers::Mask({"Ground", "Prop", "Unit"}), prop},  // sight passes glass
        {Layers::Mask({"Unit"}), unit},
        {Layers::Mask({"Ground", "Obstacle"}), nullptr},
    };
    // Each narrower mask removes the box in front, so the ray goes on to the next one behind it.
    for (const Case& c : cases) {
        RaycastHit hit;
        // The result is not checked because a miss leaves hit.node null, which is what the last
        // case expects.
        Physics::Raycast({0, 0, 0}, {0, 0, 1}, 35, c.mask, hit);
        EXPECT_EQ(hit.node, c.expected) << "mask " << c.mask;
    }
}

TEST_F(PhysicsTest, CastersOwnColliderIsSkipped) {
    Node* wall = Box("wall", {0, 1, 3}, {4, 2, 0.2f}, Layers::Ground);
    Node* student = Node::Create("student");
    student->SetLayer(Layers::Unit);
    student->SetPosition({0, 0, 0});
    // Centred at height 1, the capsule lies across the rays below, which are cast at y = 1.
    student->AddComponent<CapsuleCollider>()->center = {0, 1, 0};
    Node* head = Node::Create("head", student);
    head->SetLocalPosition({0, 1.6f, 0});

    // Unit has to be in the mask; without it the student would be skipped by layer and the caster
    // checks would prove nothing.
    const unsigned mask = Layers::Mask({"Ground", "Prop", "Unit"});
    RaycastHit hit;
    // From inside its own capsule the ray reaches the wall.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 10, mask, hit));
    EXPECT_EQ(hit.node, wall);
    // A ray cast from outside the body towards it hits it unless the caster is ignored.
    ASSERT_TRUE(Physics::Raycast({0, 1, -3}, {0, 0, 1}, 10, mask, hit));
    EXPECT_EQ(hit.node, student);
    ASSERT_TRUE(Physics::Raycast({0, 1, -3}, {0, 0, 1}, 10, mask, hit, student));
    EXPECT_EQ(hit.node, wall);
    // The head has no collider of its own, so naming it as the caster leaves nothing out.
    ASSERT_TRUE(Physics::Raycast({0, 1, -3}, {0, 0, 1}, 10, mask, hit, head));
    EXPECT_EQ(hit.node, student) << "ignoring a child must not hide the parent";
}

TEST_F(PhysicsTest, InactiveDisabledAndDestroyedCollidersGiveNoHits) {
    Node* front = Box("front", {0, 0, 2}, {1, 1, 1}, Layers::Prop);
    Node* back = Box("back", {0, 0, 5}, {1, 1, 1}, Layers::Prop);
    RaycastHit hit;
    // Returns null when nothing is hit, since a miss clears the shared hit.
    auto first = [&] {
        Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, Layers::All, hit);
        return hit.node;
    };
    EXPECT_EQ(first(), front);
    // No Step or sync comes between these changes and the casts: each must take effect at once.
    front->SetActive(false);
    EXPECT_EQ(first(), back);
    front->SetActive(true);
    EXPECT_EQ(first(), front);
    front->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(first(), back);
    front->GetComponent<BoxCollider>()->SetEnabled(true);
    Object::Destroy(front);  // torn down only at the end of the frame
    EXPECT_EQ(first(), back);
    Object::Destroy(back);
    // Ends the frame, so that the destroyed nodes are really torn down and the collider count can
    // fall to 0.
    Runtime::Step(0.02f);
    EXPECT_EQ(first(), nullptr);
    EXPECT_EQ(Physics::ColliderCount(), 0);
}

TEST_F(PhysicsTest, ChildCollidersCarryTheirOwnersLayer) {
    Node* furniture = Node::Create("Bookshelf");
    furniture->SetPosition({0, 0, 3});
    // A part on Default takes the layer of the node above it; one with a layer of its own, like
    // the glass pane, keeps it.
    Node* part = Box("shelf", {0, 0, 3}, {1, 1, 1}, Layers::Default, furniture);
    Node* pane = Box("pane", {0, 0, 1.5f}, {1, 1, 0.1f}, Layers::Glass, furniture);
    const unsigned propOnly = Layers::Mask({"Prop"});
    RaycastHit hit;
    // The bookshelf itself is still on Default, so nothing here counts as Prop yet.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, propOnly, hit));
    // Furniture set-up moves a "Default" piece to "Prop"; its parts follow at once.
    furniture->SetLayer(Layers::Prop);
    // The pane stands in front of the shelf, so reaching the shelf also shows that the pane did
    // not turn into Prop.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, propOnly, hit));
    EXPECT_EQ(hit.node, part);
    EXPECT_EQ(pane->GetComponent<BoxCollider>()->EffectiveLayer(), Layers::Glass);
}

TEST_F(PhysicsTest, CollidersFollowTheirNodesPoseAndSize) {
    Node* parent = Node::Create("parent");
    // The beam covers x from -2 to 2, so the ray at x = 1.5 meets it near one end.
    Node* beam = Box("beam", {0, 0, 0}, {4, 1, 1}, Layers::Ground, parent);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1.5f, 0, -5}, {0, 0, 1}, 10, Layers::All, hit));
    // Turned a quarter about y, the long side now runs along z; the parent carries it to x = 10.
    parent->SetPosition({10, 0, 0});
    beam->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    Runtime::Step(0.02f);
    EXPECT_FALSE(Physics::Raycast({1.5f, 0, -5}, {0, 0, 1}, 10, Layers::All, hit));
    ASSERT_TRUE(Physics::Raycast({10, 0, -5}, {0, 0, 1}, 10, Layers::All, hit));
    // The long side now covers z from -2 to 2, and 5 - 2 = 3.
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    // Scale and a changed size rebuild the shape.
    beam->SetLocalScale({2, 1, 1});
    // Size 4 at scale 2 makes the beam 8 long, so its near end lies at z = -4 and the distance is
    // 20 - 4 = 16.
    beam->GetComponent<BoxCollider>()->size = {4, 1, 2};
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({10, 0, -20}, {0, 0, 1}, 30, Layers::All, hit));
    EXPECT_NEAR(hit.distance, 16.0f, 1e-3f);
    // The shape's own numbers count even while its node stands still; so does a grandparent's
    // move when nothing between has been read since.
    auto* box = beam->GetComponent<BoxCollider>();
    // The near end moves back to z = -2, hence 18.
    box->size = {2, 1, 2};  // 4 long along z at twice the scale
    Runtime::Step(0.02f);
    ASSERT_TRUE(Physics::Raycast({10, 0, -20}, {0, 0, 1}, 30, Layers::All, hit));
    EXPECT_NEAR(hit.distance, 18.0f, 1e-3f);
    // The near end is now at z = -3, hence 17.
    box->center = {0.5f, 0, 0};  // half a unit along the node's x: 1 toward -z in the world
    Runtime::Step(0.02f);
    ASSERT_TRUE(Physics::Raycast({10, 0, -20}, {0, 0, 1}, 30, Layers::All, hit));
    EXPECT_NEAR(hit.distance, 17.0f, 1e-3f);
    Node* grand = Node::Create("grand");
    // The new parent sits at the origin without turn or scale, so the beam stays where it is and
    // only the later move can change the distance.
    parent->SetParent(grand);
    Runtime::Step(0.02f);
    ASSERT_TRUE(Physics::Raycast({10, 0, -20}, {0, 0, 1}, 30, Layers::All, hit));
    // Carries the near end from z = -3 to -6, hence 14.
    grand->SetPosition({0, 0, -3});
    Runtime::Step(0.02f);
    ASSERT_TRUE(Physics::Raycast({10, 0, -20}, {0, 0, 1}, 30, Layers::All, hit));
    EXPECT_NEAR(hit.distance, 14.0f, 1e-3f);
}

TEST_F(PhysicsTest, ClosestPointOfEachShape) {
    Node* b = Node::Create("box");
    b->SetPosition({0, 0, 10});
    b->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* box = b->AddComponent<BoxCollider>();
    box->size = {4, 2, 2};  // 4 along local x, which now points along -z
    // The yaw turns the local offset (1, 0, 0) into (0, 0, -1), so the centre is at z = 9. The box
    // then covers z from 7 to 11 and x from -1 to 1. A point inside a solid shape comes back
    // unchanged.
    box->center = {1, 0, 0};

    Node* s = Node::Create("sphere");
    s->SetPosition({5, 0, 0});
    // Radius 0.5 * 2 = 1, so the surface towards +x is at x = 6 and the point at 5.5 lies inside.
    s->SetLocalScale({2, 1, 1});
    auto* sphere = s->AddComponent<SphereCollider>();

    Node* c = Node::Create("capsule");
    auto* capsule = c->AddComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    // Upright by default: the cylinder covers y from -1 to 1 and the caps end at 1.5.
    capsule->height = 3.0f;

    Node* m = Node::Create("mesh");
    m->SetPosition({0, 0, -10});
    auto* mesh = m->AddComponent<MeshCollider>();
    // In the world the corners are (0, 0, -10), (2, 0, -10) and (0, 0, -8). The first query point
    // drops straight onto the inside of the triangle; the second lies beyond two edges and ends at
    // their common corner.
    mesh->SetMesh({{0, 0, 0}, {2, 0, 0}, {0, 0, 2}}, {0, 1, 2});

    EXPECT_EQ(box->WorldCenter(), Vector3(0, 0, 9));
    struct Case {
        const Collider* collider;
        Vector3 point;
        Vector3 expected;
    } cases[] = {
        {box, {0, 0, 20}, {0, 0, 11}},            // beyond the far end
        {box, {5, 0, 9}, {1, 0, 9}},              // off the side
        {box, {0.2f, 0.3f, 8}, {0.2f, 0.3f, 8}},  // inside
        {sphere, {10, 0, 0}, {6, 0, 0}},          // radius scaled by the largest axis
        {sphere, {5.5f, 0, 0}, {5.5f, 0, 0}},
        {capsule, {0, 5, 0}, {0, 1.5f, 0}},  // above the cap
        {capsule, {3, 0.5f, 0}, {0.5f, 0.5f, 0}},
        {mesh, {1, 3, -9.5f}, {1, 0, -9.5f}},
        {mesh, {-1, 0, -11}, {0, 0, -10}},
    };
    for (const Case& k : cases) ExpectNear(Physics::ClosestPoint(*k.collider, k.point), k.expected);
}

TEST_F(PhysicsTest, MeshCollidersHitFromBothSidesAndRejectBadTriangles) {
    Node* m = Node::Create("floor");
    auto* mesh = m->AddComponent<MeshCollider>();
    // Two triangles share the diagonal from (-5, -5) to (5, 5). The rays at x = 1, z = 1 pass
    // exactly through it, so they also show that the seam has no gap.
    mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3});
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 2, 1}, {0, -1, 0}, 5, Layers::All, hit));
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
    // Cast from below: the winding of a triangle does not decide whether it is hit.
    ASSERT_TRUE(Physics::Raycast({1, -2, 1}, {0, 1, 0}, 5, Layers::All, hit));
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);

    // Index 7 points past the two vertices given, so the mesh must be refused before the index is
    // used.
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 7});
    EXPECT_NE(mesh->Validate().find("index 7"), std::string::npos);
    Physics::SyncTransforms();
    // The earlier floor covered this ray, so the miss shows that a refused mesh does not leave the
    // old shape in place.
    EXPECT_FALSE(Physics::Raycast({1, 2, 1}, {0, -1, 0}, 5, Layers::All, hit));
    EXPECT_TRUE(Log::Contains("MeshCollider on \"floor\"", LogLevel::Error));
}

}  // namespace
