/*
 * Keeps one carved shape registered with the current navigation server between enable and disable.
 * Enabling hands over the world shape and a callback that returns it again on request; the
 * callback recomputes it only when the node's transform version or one of the shape's numbers
 * differs from the cached copy. Release ends the registration for both disabling and destruction.
 */
#include "engine/nav/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/nav/NavigationServer.h"

namespace engine {

namespace {
const bool kRegistered = TypeRegistry::Component<NavMeshObstacle>("NavMeshObstacle")
                             .Field("shape", &NavMeshObstacle::shape)
                             .Field("center", &NavMeshObstacle::center)
                             .Field("size", &NavMeshObstacle::size)
                             .Field("radius", &NavMeshObstacle::radius)
                             .Field("height", &NavMeshObstacle::height)
                             .Done();
}

NavMeshObstacle::~NavMeshObstacle() { Release(); }

void NavMeshObstacle::OnEnable() {
    NavigationServer* s = NavigationServer::Current();
    if (!s) return;
    NavigationServer::EnsureFrameHook();
    // The callback captures this, which is why the destructor releases too.
    id_ = s->CreateObstacle(WorldShape(), [this] { return FollowShape(); });
    server_ = s->serial();
}

void NavMeshObstacle::OnDisable() { Release(); }

void NavMeshObstacle::Release() {
    // An id means something only to the server that gave it out, so a later server is left alone.
    // Zeroing id_ lets destruction follow OnDisable without a second DestroyObstacle.
    NavigationServer* s = NavigationServer::CurrentIf(server_);
    if (s && id_) s->DestroyObstacle(id_);
    id_ = 0;
}

NavObstacleShape NavMeshObstacle::FollowShape() const {
    const std::uint64_t version = node()->transformVersion();
    if (version != cached_.version || shape != cached_.shape || !center.Identical(cached_.center) ||
        !size.Identical(cached_.size) || radius != cached_.radius || height != cached_.height) {
        cached_.world = WorldShape();
        // Read after the shape: reading the pose cleans the node, and only a later move bumps it.
        cached_ =
            Cached{node()->transformVersion(), shape, center, size, radius, height, cached_.world};
    }
    return cached_.world;
}

NavObstacleShape NavMeshObstacle::WorldShape() const {
    const Node* n = node();
    const Vector3 s = n->lossyScale();
    NavObstacleShape out;
    out.center = n->TransformPoint(center);
    if (shape == Shape::Capsule) {
        out.kind = NavObstacleShape::Kind::Cylinder;
        // A cylinder has one radius, so the wider horizontal scale wins: radius 0.5 under scale
        // (2, 1, 3) gives 1.5.
        out.radius = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.z));
        out.height = std::fabs(height * s.y);
        out.center.y -= out.height * 0.5f;  // the carved cylinder stands on its base
    } else {
        out.kind = NavObstacleShape::Kind::Box;
        // Half extents stay positive even on a node mirrored by a negative scale.
        out.halfExtents = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f,
                           std::fabs(size.z * s.z) * 0.5f};
        out.yawDegrees = n->eulerAngles().y;
    }
    return out;
}

}  // namespace engine
