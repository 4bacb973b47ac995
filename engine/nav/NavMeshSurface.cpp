/*
 * Collects the collider triangles below the node, splits them by layer into floor candidates and
 * blockers, and hands them to the current navigation server to bake. A successful bake records the
 * server's serial and bake count. Disabling checks both, so the surface clears only a mesh that is
 * still its own.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/nav/NavigationServer.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {
const bool kRegistered = TypeRegistry::Struct<NavMeshBuildSettings>("NavMeshBuildSettings")
                             // Bounds keep the bake's cell counts within its integers.
                             .Field("cellSize", &NavMeshBuildSettings::cellSize, 0.01, 10)
                             .Field("cellHeight", &NavMeshBuildSettings::cellHeight, 0.01, 10)
                             .Field("agentRadius", &NavMeshBuildSettings::agentRadius, 0, 10)
                             .Field("agentHeight", &NavMeshBuildSettings::agentHeight, 0.01, 20)
                             .Field("agentMaxClimb", &NavMeshBuildSettings::agentMaxClimb, 0, 20)
                             .Field("agentMaxSlope", &NavMeshBuildSettings::agentMaxSlope, 0, 90)
                             .Field("tileSize", &NavMeshBuildSettings::tileSize, 8, 1024)
                             .Field("maxObstacles", &NavMeshBuildSettings::maxObstacles, 0, 65536)
                             .Done() &&
                         TypeRegistry::Component<NavMeshSurface>("NavMeshSurface")
                             .Field("settings", &NavMeshSurface::settings)
                             .Field("bakeOnEnable", &NavMeshSurface::bakeOnEnable)
                             .Done();
}

void NavMeshSurface::OnEnable() {
    NavigationServer::EnsureFrameHook();
    if (bakeOnEnable) Bake();
}

void NavMeshSurface::OnDisable() {
    NavigationServer* s = NavigationServer::CurrentIf(server_);
    // A bake_ of 0 means this surface has no mesh on the server. With bake_ at 3 and the server at
    // 4, another bake has followed and its mesh is kept.
    if (s && bake_ && bake_ == s->BakeCount()) s->Clear();
    bake_ = 0;
}

NavMeshGeometry NavMeshSurface::CollectGeometry() const {
    NavMeshGeometry geometry;
    std::vector<Vector3> verts;
    std::vector<int> tris;
    for (const Collider* c : node()->GetComponentsInChildren<Collider>()) {
        if (!c->enabled()) continue;
        const int layer = c->EffectiveLayer();
        if (layer != Layers::Ground && layer != Layers::Obstacle && layer != Layers::Glass)
            continue;
        // Emptied for each collider, so that one collider's triangles are not added again under
        // the next one's walkable flag.
        verts.clear();
        tris.clear();
        c->AppendWorldTriangles(verts, tris);
        geometry.AddTriangles(verts, tris, layer == Layers::Ground);
    }
    return geometry;
}

bool NavMeshSurface::Bake() {
    NavigationServer* s = NavigationServer::Current();
    const bool ok = s && s->Bake(CollectGeometry(), settings);
    // Failure zeroes both values, after which OnDisable leaves the server alone.
    bake_ = ok ? s->BakeCount() : 0;
    server_ = ok ? s->serial() : 0;
    return ok;
}

}  // namespace engine
