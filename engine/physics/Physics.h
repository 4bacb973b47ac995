#pragma once
#include <limits>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Node;

struct RaycastHit {
    Collider* collider = nullptr;
    Node* node = nullptr;  // the collider's node
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

// Collision queries against every live collider (no dynamics). Reading every collider's pose from
// its node costs too much to do per ray, so poses are re-read before the first query after a frame
// starts, after agent movement, and after a collider joins. Code that moves collider nodes and
// queries again within the same stretch calls SyncTransforms first. Colliders that are destroyed,
// disabled or on inactive nodes never report.
class Physics {
public:
    // Closest hit along direction within maxDistance on the layers in mask (bit 1 << layer).
    // Colliders on `ignore` or below it never report, nor does a convex collider the ray starts in.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, unsigned layerMask,
                        RaycastHit& hit, const Node* ignore = nullptr);
    static bool Raycast(Vector3 origin, Vector3 direction,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        unsigned layerMask = ~0u);
    static Vector3 ClosestPoint(const Collider& collider, Vector3 point);
    static void SyncTransforms();
    static int ColliderCount();

private:
    friend class Collider;
    static void Add(Collider* c);
    static void Remove(Collider* c);
    static void Sync(Collider& c);
    struct RayFilter;
};

}  // namespace engine
