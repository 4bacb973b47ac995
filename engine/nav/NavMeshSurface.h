#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshGeometry.h"

namespace engine {

// Bakes the navmesh from the colliders below its node (enabled colliders on active nodes,
// the surface's own node included) when it is enabled, and drops it when disabled unless another
// surface has baked since. By layer:
//   "Ground"              walkable where flat enough (floors, ramps, pipe floors); steep faces
//                         such as walls only block;
//   "Obstacle", "Glass"   block only (fixed furniture, partitions, windows);
//   any other layer       not baked. Furniture that blocks walking and may stop doing so
//                         (doors, wardrobes) carries a NavMeshObstacle instead.
// Pipes are baked like rooms; agentHeight must fit under their ceilings.
class NavMeshSurface : public Component {
public:
    NavMeshBuildSettings settings;
    bool bakeOnEnable = true;

    void OnEnable() override;
    void OnDisable() override;

    // Collects the geometry and bakes it now; false (and the error logged) when nothing walkable.
    bool Bake();
    NavMeshGeometry CollectGeometry() const;

private:
    int bake_ = 0;  // the server's bake count when this surface's mesh went in
    std::uint64_t server_ = 0;  // and that server's serial
};

}  // namespace engine
