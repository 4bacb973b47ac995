/*
 * Measures the navigation code on one generated building: baking it, finding a path across it,
 * toggling a door obstacle and moving a crowd. Each case makes its own server first and then
 * builds the map, which begins by resetting the runtime, so nothing carries over from the case
 * before. The final reset comes while that local server is still alive. The crowd case steps the
 * server directly instead of the whole runtime, so its time is that of navigation alone.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationServer.h"
#include "engine/physics/BoxCollider.h"

using namespace engine;

namespace {

constexpr int kCols = 5, kRows = 4;
constexpr float kRoom = 8.0f;

// Places a solid box by its centre, so a piece standing on the floor needs a centre height of half
// its own height.
Node* Part(Node* parent, Vector3 center, Vector3 size, int layer) {
    Node* n = Node::Create("part", parent);
    n->SetPosition(center);
    n->SetLayer(layer);
    n->AddComponent<BoxCollider>()->size = size;
    return n;
}

// 5 x 4 rooms of 8 m joined by 1.6 m doorways, two solid pieces and a carved table in each.
Node* BuildTwentyRooms() {
    Runtime::Get().Reset();
    Node* map = Node::Create("Map");
    const float w = kCols * kRoom, d = kRows * kRoom;
    // One metre thick and centred at -0.5, which puts the walking surface at height 0.
    Part(map, {w / 2, -0.5f, d / 2}, {w, 1, d}, Layers::Ground);
    // There is one more wall line than there are columns. Outer lines are solid; an inner one gets
    // two 3.2 m pieces per room, covering 0 to 3.2 and 4.8 to 8, which leaves the 1.6 m doorway in
    // the middle.
    for (int c = 0; c <= kCols; ++c)
        for (int r = 0; r < kRows; ++r) {
            const float x = c * kRoom, z0 = r * kRoom;
            if (c == 0 || c == kCols) {
                Part(map, {x, 1.5f, z0 + kRoom / 2}, {0.2f, 3, kRoom}, Layers::Ground);
            } else {
                Part(map, {x, 1.5f, z0 + 1.6f}, {0.2f, 3, 3.2f}, Layers::Ground);
                Part(map, {x, 1.5f, z0 + kRoom - 1.6f}, {0.2f, 3, 3.2f}, Layers::Ground);
            }
        }
    for (int r = 0; r <= kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            const float z = r * kRoom, x0 = c * kRoom;
            if (r == 0 || r == kRows) {
                Part(map, {x0 + kRoom / 2, 1.5f, z}, {kRoom, 3, 0.2f}, Layers::Ground);
            } else {
                Part(map, {x0 + 1.6f, 1.5f, z}, {3.2f, 3, 0.2f}, Layers::Ground);
                Part(map, {x0 + kRoom - 1.6f, 1.5f, z}, {3.2f, 3, 0.2f}, Layers::Ground);
            }
        }
    for (int c = 0; c < kCols; ++c)
        for (int r = 0; r < kRows; ++r) {
            const float x = c * kRoom, z = r * kRoom;
            Part(map, {x + 1.5f, 0.9f, z + 6.5f}, {1.2f, 1.8f, 0.6f}, Layers::Obstacle);
            Part(map, {x + 6.5f, 0.5f, z + 1.5f}, {1.0f, 1.0f, 1.0f}, Layers::Obstacle);
            // The table has no collider, only the obstacle component, unlike the two solid pieces.
            Node* table = Node::Create("table", map);
            table->SetPosition({x + 5, 0.4f, z + 5});
            table->AddComponent<NavMeshObstacle>()->size = {1.4f, 0.8f, 0.8f};
        }
    // Added last, when every wall, piece and table is already in place under the map.
    map->AddComponent<NavMeshSurface>();
    return map;
}

void BM_BakeTwentyRooms(benchmark::State& state) {
    NavigationServer server;
    // The time covers the whole call, with the reset of the previous map and the creation of the
    // nodes as well as the bake.
    for (auto _ : state) benchmark::DoNotOptimize(BuildTwentyRooms());
    Runtime::Get().Reset();
}
BENCHMARK(BM_BakeTwentyRooms)->Unit(benchmark::kMillisecond);

void BM_PathAcrossTwentyRooms(benchmark::State& state) {
    NavigationServer server;
    BuildTwentyRooms();
    std::vector<Vector3> corners;
    const Vector3 from{1, 0, 1}, to{kCols * kRoom - 1, 0, kRows * kRoom - 1};
    // An untimed query checks the route from (1, 1) to (39, 31) first. On an error the loop below
    // runs zero times, and control still reaches the reset.
    if (server.CalculatePath(from, to, corners) != PathStatus::Complete)
        state.SkipWithError("no path");
    for (auto _ : state) benchmark::DoNotOptimize(server.CalculatePath(from, to, corners));
    state.counters["corners"] = static_cast<double>(corners.size());
    Runtime::Get().Reset();
}
BENCHMARK(BM_PathAcrossTwentyRooms)->Unit(benchmark::kMicrosecond);

// A door locked and unlocked: the touched tiles are rebuilt both times.
void BM_ToggleDoorObstacle(benchmark::State& state) {
    NavigationServer server;
    Node* map = BuildTwentyRooms();
    Node* door = Node::Create("LockBarrier", map);
    // The point (8, 12) is the middle of the doorway between the first two columns in the second
    // row. The barrier is as wide as the gap, 1.6 m, and as thick as the wall.
    door->SetPosition({kRoom, 1.25f, kRoom * 1.5f});
    door->AddComponent<NavMeshObstacle>()->size = {0.2f, 2.5f, 1.6f};
    std::vector<Vector3> corners;
    for (auto _ : state) {
        // Each iteration flips the state once, so the reported time averages locking and
        // unlocking. The query stays inside the first room and never needs this door.
        door->SetActive(!door->activeSelf());
        benchmark::DoNotOptimize(server.CalculatePath({1, 0, 1}, {2, 0, 2}, corners));
    }
    Runtime::Get().Reset();
}
BENCHMARK(BM_ToggleDoorObstacle)->Unit(benchmark::kMicrosecond);

// Twelve students crossing the map back and forth; one iteration is one frame of agent movement.
void BM_CrowdUpdateTwelveAgents(benchmark::State& state) {
    NavigationServer server;
    BuildTwentyRooms();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 12; ++i) {
        Node* n = Node::Create("student");
        n->SetPosition({2.0f + (i % 6) * kRoom * 0.8f, 0, 2.0f + (i / 6) * kRoom * 3});
        auto* a = n->AddComponent<NavMeshAgent>();
        a->SetRadius(0.4f);
        a->SetHeight(1.5f);
        a->SetStoppingDistance(1);
        a->SetObstacleAvoidanceType(ObstacleAvoidanceType::Low);
        a->SetAvoidancePriority(10 + i);
        a->SetSpeed(2.5f);
        agents.push_back(a);
    }
    // Since 7 and 20 share no factor, the twelve agents get twelve different rooms in each round.
    // Agent 3 in round 1 has 24 % 20 = 4, so column 4, row 0 and the target (36, 3). The offset
    // (4, 3) is clear of the furniture in every room.
    auto retarget = [&](int round) {
        for (size_t i = 0; i < agents.size(); ++i) {
            const int room = static_cast<int>((i * 7 + round * 3) % (kCols * kRows));
            agents[i]->SetDestination({(room % kCols) * kRoom + 4, 0, (room / kCols) * kRoom + 3});
        }
    };
    retarget(0);
    int frame = 0;
    for (auto _ : state) {
        server.Step(1.0f / 60.0f);
        // New targets come every 600 steps, 10 simulated seconds, so the agents do not stand at
        // their goals for the rest of a long run.
        if (++frame % 600 == 0) retarget(frame / 600);
    }
    Runtime::Get().Reset();
}
BENCHMARK(BM_CrowdUpdateTwelveAgents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
