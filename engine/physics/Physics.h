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

// Collision queries against every live collider (no dynamics). Collider poses are read from their
// nodes once per frame phase: at the start of a frame and again after agent movement. Code that
// moves collider nodes outside the frame loop and queries at once calls SyncTransforms first.
class Physics {
public:
    // Closest hit along direction within maxDistance on the layers in mask (bit 1 << layer).
    // Colliders on `ignore` or below it never report, nor does a convex collider the ray starts in.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, unsigned layerMask, RaycastHit& hit,
                        const Node* ignore = nullptr);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = std::numeric_limits<float>::infinity(),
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
