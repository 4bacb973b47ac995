#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationServer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 30.0f;

float PathLength(const std::vector<Vector3>& corners) {
    float d = 0;
    for (size_t i = 1; i < corners.size(); ++i) d += Vector3::Distance(corners[i - 1], corners[i]);
    return d;
}

float Flat(Vector3 a, Vector3 b) { return Vector3::HorizontalDistance(a, b); }

// Where a walking node stands when game code looks at it during a frame.
class PhaseProbe : public Behaviour {
public:
    Vector3 inUpdate, inLateUpdate;
    void Update() override { inUpdate = node()->position(); }
    void LateUpdate() override { inLateUpdate = node()->position(); }
};

class NavTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Get().Reset();
        Log::ClearLines();
        map_ = Node::Create("Map");
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        Runtime::Get().Reset();
    }

    Node* Box(Vector3 center, Vector3 size, int layer = Layers::Ground) {
        Node* n = Node::Create("part", map_);
        n->SetPosition(center);
        n->SetLayer(layer);
        n->AddComponent<BoxCollider>()->size = size;
        return n;
    }
    void Floor(float width = 20, float depth = 20) { Box({0, -0.5f, 0}, {width, 1, depth}); }
    // A wall across z = 0 from x = -10 to x = 6, leaving a way round at the east end.
    void WallWithGapEast() { Box({-2, 1.5f, 0}, {16, 3, 0.3f}); }
    // The surface bakes as it is enabled; another tile size bakes again.
    void Bake(int tileSize = NavMeshBuildSettings{}.tileSize) {
        auto* surface = map_->GetOrAddComponent<NavMeshSurface>();
        if (surface->settings.tileSize != tileSize) {
            surface->settings.tileSize = tileSize;
            surface->Bake();
        }
        ASSERT_TRUE(NavigationServer::Current()->HasNavMesh());
    }

    NavMeshAgent* Agent(Vector3 pos, float speed = 3.5f, int priority = 50) {
        Node* n = Node::Create("unit");
        n->SetPosition(pos);
        auto* a = n->AddComponent<NavMeshAgent>();
        a->SetSpeed(speed);
        a->SetRadius(0.4f);
        a->SetStoppingDistance(1.0f);
        a->SetAvoidancePriority(priority);
        return a;
    }
    static void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) Runtime::Step(kDt);
    }

    Node* map_ = nullptr;
};

TEST_F(NavTest, PathGoesAroundAWallWithCorners) {
    Floor();
    WallWithGapEast();
    // One tile, then many: the path must cross tile seams the same way.
    for (int tileSize : {96, 20}) {
        Bake(tileSize);
        std::vector<Vector3> corners;
        ASSERT_EQ(NavigationServer::Current()->CalculatePath({-5, 0, -3}, {-5, 0, 3}, corners),
                  PathStatus::Complete)
            << "tile size " << tileSize;
        ASSERT_GE(corners.size(), 4u);
        EXPECT_LT(Flat(corners.front(), {-5, 0, -3}), 0.01f);
        EXPECT_LT(Flat(corners.back(), {-5, 0, 3}), 0.01f);
        // It turns round the wall's end, keeping the agent radius clear of it.
        EXPECT_TRUE(std::any_of(corners.begin(), corners.end(),
                                [](Vector3 c) { return c.x > 6.2f && c.x < 7.5f; }));
        EXPECT_GT(PathLength(corners), 2 * std::sqrt(11.0f * 11.0f + 3.0f * 3.0f));
        EXPECT_LT(PathLength(corners), 25.0f);
        for (Vector3 c : corners) EXPECT_NEAR(c.y, 0, 0.2f);
    }
}

TEST_F(NavTest, UnreachableGoalGivesPartialPathAndOffMeshEndsAreInvalid) {
    Floor();
    // A sealed cell in the north-west corner.
    Box({-6, 1.5f, 3}, {6, 3, 0.3f});
    Box({-6, 1.5f, 9}, {6, 3, 0.3f});
    Box({-9, 1.5f, 6}, {0.3f, 3, 6});
    Box({-3, 1.5f, 6}, {0.3f, 3, 6});
    Bake();
    std::vector<Vector3> corners;
    ASSERT_EQ(NavigationServer::Current()->CalculatePath({5, 0, -5}, {-6, 0, 6}, corners),
              PathStatus::Partial);
    ASSERT_GE(corners.size(), 2u);
    // It ends outside the cell, at the reachable floor nearest the goal: beside the south or
    // east wall, the wall's thickness and the agent radius away.
    const Vector3 end = corners.back();
    EXPECT_FALSE(end.x > -9 && end.x < -3 && end.z > 3 && end.z < 9);
    EXPECT_NEAR(Flat(end, {-6, 0, 6}), 3.55f, 0.2f);

    struct Case {
        Vector3 from, to;
    } invalid[] = {{{50, 0, 50}, {0, 0, 0}}, {{0, 0, 0}, {0, 30, 0}}};
    for (const Case& c : invalid) {
        EXPECT_EQ(NavigationServer::Current()->CalculatePath(c.from, c.to, corners),
                  PathStatus::Invalid);
        EXPECT_TRUE(corners.empty());
    }
}

TEST_F(NavTest, OnlyTheSurfaceThatBakedTheMeshDropsIt) {
    Floor();
    Bake();
    Node* other = Node::Create("Backdrop");
    Node* ground = Node::Create("ground", other);
    ground->SetLayer(Layers::Ground);
    ground->AddComponent<BoxCollider>()->size = {4, 0.2f, 4};
    ground->SetPosition({50, 0, 50});
    other->AddComponent<NavMeshSurface>();
    Vector3 onMesh;
    ASSERT_TRUE(NavigationServer::Current()->SamplePosition({50, 0.1f, 50}, onMesh));
    map_->SetActive(false);  // the older surface goes: the newer mesh stays
    EXPECT_TRUE(NavigationServer::Current()->SamplePosition({50, 0.1f, 50}, onMesh));
    other->SetActive(false);
    EXPECT_FALSE(NavigationServer::Current()->HasNavMesh());
}

TEST_F(NavTest, BakingWithoutWalkableGroundFailsWithAReason) {
    Box({0, -0.5f, 0}, {20, 1, 20}, Layers::Prop);  // furniture is not baked
    Box({0, 1, 0}, {1, 2, 1}, Layers::Obstacle);
    map_->AddComponent<NavMeshSurface>();
    EXPECT_FALSE(NavigationServer::Current()->HasNavMesh());
    EXPECT_TRUE(Log::Contains("navmesh: no walkable floor", LogLevel::Error));
    std::vector<Vector3> corners;
    EXPECT_EQ(NavigationServer::Current()->CalculatePath({0, 0, 0}, {1, 0, 1}, corners),
              PathStatus::Invalid);
}

// Servers nest (a runner inside a test program): an agent keeps to the server that placed it, so one
// outliving its server leaves the agents of the server current after it alone.
TEST_F(NavTest, AnAgentOutlivingItsServerLeavesTheNextServersAgentsAlone) {
    NavigationServer outer;
    Node* kept = Node::Create("kept");
    kept->SetPosition({3, 0, 4});
    auto* keptAgent = kept->AddComponent<NavMeshAgent>();
    auto inner = std::make_unique<NavigationServer>();
    Node* stray = Node::Create("stray");
    auto* strayAgent = stray->AddComponent<NavMeshAgent>();
    EXPECT_EQ(NavigationServer::Current(), inner.get());
    inner.reset();
    ASSERT_EQ(NavigationServer::Current(), &outer);
    strayAgent->SetStopped(true);
    EXPECT_FALSE(strayAgent->SetDestination({1, 0, 1}));
    Object::Destroy(stray);
    Runtime::Step(kDt);
    EXPECT_EQ(keptAgent->destination(), Vector3(3, 0, 4));  // still the outer server's agent
}

TEST_F(NavTest, AgentWalksAroundTheWallToItsGoal) {
    Floor();
    WallWithGapEast();
    Bake();
    NavMeshAgent* agent = Agent({-5, 0, -3});
    Node* body = agent->node();
    const Vector3 goal{-5, 0, 3};
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_TRUE(agent->pathPending());
    EXPECT_TRUE(std::isinf(agent->remainingDistance()));
    Runtime::Step(kDt);
    EXPECT_FALSE(agent->pathPending());
    EXPECT_GT(agent->remainingDistance(), 20.0f);
    bool crossedWall = false;
    float lastZ = body->position().z;
    for (int i = 0; i < 600 && Flat(body->position(), goal) > 1.05f; ++i) {
        Runtime::Step(kDt);
        const Vector3 p = body->position();
        if ((lastZ < 0) != (p.z < 0) && p.x < 6.3f) crossedWall = true;
        lastZ = p.z;
    }
    EXPECT_FALSE(crossedWall);
    EXPECT_LE(Flat(body->position(), goal), 1.05f);
    Run(1.0f);
    // It stops within its stopping distance and keeps the goal.
    EXPECT_LT(agent->velocity().magnitude(), 0.05f);
    EXPECT_LE(agent->remainingDistance(), 1.0f);
    EXPECT_GT(Flat(body->position(), goal), 0.5f);
    EXPECT_LT(Flat(agent->destination(), goal), 0.01f);
    EXPECT_NEAR(body->position().y, 0, 0.2f);
}

TEST_F(NavTest, AgentsMoveBetweenUpdatesAndLateUpdatesOnScaledTime) {
    Floor();
    Bake();
    NavMeshAgent* agent = Agent({-8, 0, 0}, 2.0f);
    auto* probe = agent->node()->AddComponent<PhaseProbe>();
    agent->SetDestination({8, 0, 0});
    Run(1.0f);
    Runtime::Step(kDt);
    EXPECT_GT(probe->inLateUpdate.x, probe->inUpdate.x + 0.01f);
    EXPECT_EQ(probe->inLateUpdate, agent->node()->position());
    // Paused game time holds every agent where it is.
    Time::SetTimeScale(0);
    const Vector3 held = agent->node()->position();
    Run(0.5f);
    EXPECT_EQ(agent->node()->position(), held);
    Time::SetTimeScale(1);
    Run(0.5f);
    EXPECT_GT(agent->node()->position().x, held.x + 0.5f);
}

TEST_F(NavTest, StoppedAgentKeepsItsPathAndWalksOnWhenResumed) {
    Floor();
    Bake();
    NavMeshAgent* agent = Agent({-8, 0, 0}, 2.0f);
    agent->SetDestination({8, 0, 0});
    Run(2.0f);
    agent->SetStopped(true);
    Run(1.0f);
    const Vector3 held = agent->node()->position();
    Run(1.0f);
    EXPECT_LT(Flat(agent->node()->position(), held), 0.01f);
    EXPECT_TRUE(agent->hasPath());
    agent->SetStopped(false);
    Run(8.0f);
    EXPECT_LE(Flat(agent->node()->position(), {8, 0, 0}), 1.05f);
}

TEST_F(NavTest, WarpLandsOnTheMesh) {
    Floor();
    WallWithGapEast();
    Bake();
    NavMeshAgent* agent = Agent({-5, 0, -3});
    Node* body = agent->node();
    agent->SetDestination({-5, 0, 3});
    Runtime::Step(kDt);

    ASSERT_TRUE(agent->Warp({3, 1.2f, 3}));
    EXPECT_LT(Flat(body->position(), {3, 0, 3}), 0.01f);
    EXPECT_NEAR(body->position().y, 0, 0.2f);
    EXPECT_FALSE(agent->hasPath());
    // Into the wall: pushed out to walkable ground beside it.
    ASSERT_TRUE(agent->Warp({0, 0, 0.05f}));
    EXPECT_GE(std::fabs(body->position().z), 0.5f);
    // Far from any mesh: refused, with a warning, and nothing moves.
    const Vector3 before = body->position();
    EXPECT_FALSE(agent->Warp({60, 0, 60}));
    EXPECT_EQ(body->position(), before);
    EXPECT_TRUE(Log::Contains("no navmesh near"));

    // Disabled: destinations are ignored but a warp still moves the node.
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->SetDestination({5, 0, 5}));
    EXPECT_TRUE(agent->Warp({-7, 0.5f, -7}));
    EXPECT_EQ(body->position(), Vector3(-7, 0.5f, -7));
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_LT(Flat(body->position(), {-7, 0, -7}), 0.01f);
    EXPECT_NEAR(body->position().y, 0, 0.2f);
}

TEST_F(NavTest, NodeMovedByLogicIsKeptOnWalkableGround) {
    Floor();
    WallWithGapEast();
    Bake();
    NavMeshAgent* agent = Agent({0, 0, -1.5f});
    agent->SetUpdateRotation(false);
    Node* body = agent->node();
    Runtime::Step(kDt);
    body->SetPosition({0.5f, 0, -1.2f});
    Runtime::Step(kDt);
    EXPECT_LT(Flat(body->position(), {0.5f, 0, -1.2f}), 0.01f);
    // Straight through the wall: the agent stops at the wall's eroded edge and the node with it.
    body->SetPosition({0.5f, 0, 1.5f});
    Runtime::Step(kDt);
    EXPECT_LT(body->position().z, -0.4f);
    EXPECT_GT(body->position().z, -0.7f);
    EXPECT_NEAR(body->position().x, 0.5f, 0.05f);
}

TEST_F(NavTest, LowerPriorityGivesWayInACorridor) {
    Box({0, -0.5f, 0}, {3.2f, 1, 22});
    Box({-1.6f, 1.5f, 0}, {0.2f, 3, 22});
    Box({1.6f, 1.5f, 0}, {0.2f, 3, 22});
    Bake();
    struct Case {
        int northPriority, southPriority;
    } cases[] = {{10, 60}, {60, 10}};
    for (const Case& c : cases) {
        NavMeshAgent* north = Agent({0, 0, 9}, 2.0f, c.northPriority);
        NavMeshAgent* south = Agent({0, 0, -9}, 2.0f, c.southPriority);
        north->SetDestination({0, 0, -9});
        south->SetDestination({0, 0, 9});
        float northSwerve = 0, southSwerve = 0, closest = 99;
        for (int i = 0; i < 450; ++i) {
            Runtime::Step(kDt);
            const Vector3 n = north->node()->position(), s = south->node()->position();
            northSwerve = std::max(northSwerve, std::fabs(n.x));
            southSwerve = std::max(southSwerve, std::fabs(s.x));
            closest = std::min(closest, Flat(n, s));
        }
        EXPECT_LE(Flat(north->node()->position(), {0, 0, -9}), 1.05f);
        EXPECT_LE(Flat(south->node()->position(), {0, 0, 9}), 1.05f);
        EXPECT_GT(closest, 0.6f);
        const float yielder = c.northPriority > c.southPriority ? northSwerve : southSwerve;
        const float keeper = c.northPriority > c.southPriority ? southSwerve : northSwerve;
        EXPECT_GT(yielder, keeper + 0.2f)
            << "north " << c.northPriority << " south " << c.southPriority;
        Object::Destroy(north->node());
        Object::Destroy(south->node());
        Runtime::Step(kDt);
    }
}

TEST_F(NavTest, ObstacleBlocksWhileItsNodeIsShown) {
    Floor();
    Box({-5.75f, 1.5f, 0}, {8.5f, 3, 0.3f});  // wall from x = -10 to -1.5
    Box({5.75f, 1.5f, 0}, {8.5f, 3, 0.3f});   // and from 1.5 to 10
    Bake(20);                                 // the doorway straddles a tile seam
    Node* door = Node::Create("LockBarrier");
    door->SetPosition({0, 1.25f, 0});
    auto* obstacle = door->AddComponent<NavMeshObstacle>();
    obstacle->size = {3, 2.5f, 0.2f};
    obstacle->SetEnabled(false);
    obstacle->SetEnabled(true);  // re-read the size just set
    std::vector<Vector3> corners;
    auto status = [&] {
        return NavigationServer::Current()->CalculatePath({0, 0, -5}, {0, 0, 5}, corners);
    };
    EXPECT_EQ(status(), PathStatus::Partial);
    door->SetActive(false);
    EXPECT_EQ(status(), PathStatus::Complete);
    door->SetActive(true);
    EXPECT_EQ(status(), PathStatus::Partial);
    // Moved out of the doorway, it stops blocking from the next agent-movement phase.
    door->SetPosition({6, 1.25f, -6});
    Runtime::Step(kDt);
    EXPECT_EQ(status(), PathStatus::Complete);
    // Its numbers count as well as its place: back in the doorway, then narrowed where it stands.
    door->SetPosition({0, 1.25f, 0});
    Runtime::Step(kDt);
    EXPECT_EQ(status(), PathStatus::Partial);
    obstacle->size = {0.5f, 2.5f, 0.2f};
    Runtime::Step(kDt);
    EXPECT_EQ(status(), PathStatus::Complete);
}

TEST_F(NavTest, ARepeatedDestinationIsLookedUpAgainOnceTheMeshChanges) {
    Floor();
    Bake();
    NavMeshAgent* agent = Agent({0, 0, -5});
    Runtime::Step(kDt);
    const Vector3 goal{5, 0, 5};
    ASSERT_TRUE(agent->SetDestination(goal));
    Runtime::Step(kDt);
    EXPECT_LT(Flat(agent->destination(), goal), 0.1f);
    // A crate is set down on the spot: the same destination now ends at the crate's edge.
    Node* crate = Node::Create("Crate");
    crate->SetPosition({5, 1, 5});
    auto* obstacle = crate->AddComponent<NavMeshObstacle>();
    obstacle->size = {3, 2, 3};
    obstacle->SetEnabled(false);
    obstacle->SetEnabled(true);
    Runtime::Step(kDt);
    agent->SetDestination(goal);
    EXPECT_GT(Flat(agent->destination(), goal), 1.5f);
}

TEST_F(NavTest, TurnedObstacleCarvesAlongItsYaw) {
    Floor();
    Bake();
    Node* bench = Node::Create("Bench");
    bench->SetPosition({0, 1, 0});
    // Long side along local x; a yaw of 45 lays it along (+x, -z).
    bench->SetRotation(Quaternion::Euler(0, 45, 0));
    auto* obstacle = bench->AddComponent<NavMeshObstacle>();
    obstacle->size = {6, 2, 0.4f};
    obstacle->SetEnabled(false);
    obstacle->SetEnabled(true);
    Vector3 onMesh;
    ASSERT_TRUE(NavigationServer::Current()->SamplePosition({1.5f, 0, -1.5f}, onMesh));
    EXPECT_GT(Flat(onMesh, {1.5f, 0, -1.5f}), 0.3f);
    ASSERT_TRUE(NavigationServer::Current()->SamplePosition({1.5f, 0, 1.5f}, onMesh));
    EXPECT_LT(Flat(onMesh, {1.5f, 0, 1.5f}), 0.01f);
}

}  // namespace

namespace {

TEST_F(NavTest, AuthoredMapBakesWithItsObstaclesAndAgents) {
    Resources::SetRoot(std::string(WENDRY_TEST_DIR) + "/fixtures");
    Node* map = Resources::Instantiate("Map/TwoRooms");
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(NavigationServer::Current()->HasNavMesh());
    Node* student = map->Find("Student");
    auto* agent = student->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_EQ(agent->avoidancePriority(), 10);
    EXPECT_EQ(agent->obstacleAvoidanceType(), ObstacleAvoidanceType::Low);
    EXPECT_FLOAT_EQ(agent->speed(), 2);

    // The lock barrier blocks the doorway while shown.
    agent->SetDestination({0, 0, 5});
    Run(8.0f);
    EXPECT_TRUE(agent->pathPartial());
    EXPECT_LT(student->position().z, 0);
    map->Find("Door/LockBarrier")->SetActive(false);
    agent->SetDestination({0, 0, 5});
    Run(8.0f);
    EXPECT_LE(Flat(student->position(), {0, 0, 5}), 1.05f);
    // The door's collider is on the door's layer, the student's on "Unit".
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, -8}, {0, 0, 1}, 20, Layers::Mask({"Prop"}), hit));
    EXPECT_EQ(hit.node, map->Find("Door"));
}

}  // namespace
