/*
 * Measures ray casts and pose syncing against one closed, furnished room. Both cases build the
 * same room and reset the runtime at the end, so their figures describe the same set of colliders.
 * Nothing moves while either loop runs, so the single sync that ends the build is enough for the
 * rays.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

void Part(Vector3 center, Vector3 size, int layer) {
    Node* n = Node::Create("part");
    n->SetPosition(center);
    n->SetLayer(layer);
    n->AddComponent<BoxCollider>()->size = size;
}

// A 12 x 10 m room: floor, ceiling, walls, two windows, thirty pieces of furniture, six students.
void BuildFurnishedRoom() {
    Runtime::Get().Reset();
    Part({0, -0.5f, 0}, {12, 1, 10}, Layers::Ground);
    Part({0, 3.5f, 0}, {12, 1, 10}, Layers::Ground);
    Part({-6, 1.5f, 0}, {0.2f, 3, 10}, Layers::Ground);
    Part({6, 1.5f, 0}, {0.2f, 3, 10}, Layers::Ground);
    Part({0, 1.5f, -5}, {12, 3, 0.2f}, Layers::Ground);
    Part({0, 1.5f, 5}, {12, 3, 0.2f}, Layers::Ground);
    // The panes sit just inside the wall, whose inner face is at 4.9, so a ray from within the
    // room meets the glass first.
    Part({-2, 1.5f, 4.8f}, {2, 1.2f, 0.05f}, Layers::Glass);
    Part({2, 1.5f, 4.8f}, {2, 1.2f, 0.05f}, Layers::Glass);
    for (int i = 0; i < 30; ++i) {
        const float x = -5 + (i % 6) * 2.0f, z = -4 + (i / 6) * 2.0f;
        // Six columns by five rows. The tops come to 1.0, 1.2 and 1.4 m in turn, all below the ray
        // origin at 1.6.
        Part({x, 0.5f, z}, {0.8f, 1.0f + (i % 3) * 0.4f, 0.6f}, Layers::Prop);
    }
    for (int i = 0; i < 6; ++i) {
        Node* s = Node::Create("student");
        s->SetLayer(Layers::Unit);
        s->SetPosition({-4.0f + i * 1.6f, 0, 3.2f});
        s->AddComponent<CapsuleCollider>()->center = {0, 1, 0};
    }
    Physics::SyncTransforms();
}

void BM_ThousandRaysFurnishedRoom(benchmark::State& state) {
    BuildFurnishedRoom();
    std::vector<Vector3> dirs;
    for (int i = 0; i < 1000; ++i) {
        // Spread over the sphere by the golden angle, so every kind of surface gets rays.
        const float y = 1 - 2 * (i + 0.5f) / 1000, r = std::sqrt(1 - y * y), a = i * 2.39996f;
        // The height runs from 0.999 down to -0.999, and the radius is chosen so that each
        // direction has length 1.
        dirs.push_back({r * std::cos(a), y, r * std::sin(a)});
    }
    const unsigned mask = Layers::Mask({"Ground", "Prop", "Glass", "Unit"});
    const Vector3 head{0.3f, 1.6f, 0.1f};
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        RaycastHit hit;
        // A range of 35 is more than twice the room's diagonal of about 16 m, so no ray falls
        // short of a wall.
        for (const Vector3& d : dirs) hits += Physics::Raycast(head, d, 35, mask, hit);
        benchmark::DoNotOptimize(hits);
    }
    // The count restarts in each iteration, so this is the hits of one pass of 1,000 rays, not a
    // total.
    state.counters["hits"] = hits;
    Runtime::Get().Reset();
}
BENCHMARK(BM_ThousandRaysFurnishedRoom)->Unit(benchmark::kMicrosecond);

// What re-reading every pose costs; it happens up to twice a frame.
void BM_SyncFurnishedRoom(benchmark::State& state) {
    BuildFurnishedRoom();
    for (auto _ : state) Physics::SyncTransforms();
    // The room makes 44: eight for the shell and windows, thirty pieces of furniture and six
    // students.
    state.counters["colliders"] = Physics::ColliderCount();
    Runtime::Get().Reset();
}
BENCHMARK(BM_SyncFurnishedRoom)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
