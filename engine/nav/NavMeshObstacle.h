#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavTileMesh.h"
#include "engine/nav/NavigationServer.h"

namespace engine {

// Carves its shape out of the navmesh while it is enabled and its node active: hiding the node
// (a door's lock barrier) or disabling the component opens the way again at once. A moved node
// carves where it stands from the next agent-movement phase on. Boxes turn with the node's yaw
// only; the shape is grown by the baked agent radius so agents keep clear of it.
class NavMeshObstacle : public Component {
public:
    enum class Shape { Box, Capsule };
    Shape shape = Shape::Box;
    Vector3 center;
    Vector3 size{1, 1, 1};
    float radius = 0.5f;
    float height = 2.0f;

    ~NavMeshObstacle() override;
    void OnEnable() override;
    void OnDisable() override;

    bool carving() const { return id_ != 0; }
    NavObstacleShape WorldShape() const;

private:
    void Release();
    // The server asks every frame; a still node with unchanged numbers has the same shape.
    NavObstacleShape FollowShape() const;
    NavId id_ = 0;
    std::uint64_t server_ = 0;  // serial of the server that gave out id_
    struct Cached {
        std::uint64_t version = 0;
        Shape shape = Shape::Box;
        Vector3 center, size;
        float radius = 0, height = 0;
        NavObstacleShape world;
    };
    mutable Cached cached_;
};

}  // namespace engine
