#include "engine/nav/NavMeshSurface.h"

#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/nav/NavigationServer.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {
const bool registered = TypeRegistry::Struct<NavMeshBuildSettings>("NavMeshBuildSettings")
                            .Field("cellSize", &NavMeshBuildSettings::cellSize)
                            .Field("cellHeight", &NavMeshBuildSettings::cellHeight)
                            .Field("agentRadius", &NavMeshBuildSettings::agentRadius)
                            .Field("agentHeight", &NavMeshBuildSettings::agentHeight)
                            .Field("agentMaxClimb", &NavMeshBuildSettings::agentMaxClimb)
                            .Field("agentMaxSlope", &NavMeshBuildSettings::agentMaxSlope)
                            .Field("tileSize", &NavMeshBuildSettings::tileSize)
                            .Field("maxObstacles", &NavMeshBuildSettings::maxObstacles)
                            .Done() &&
                        TypeRegistry::Component<NavMeshSurface>("NavMeshSurface")
                            .Field("settings", &NavMeshSurface::settings)
                            .Field("bakeOnEnable", &NavMeshSurface::bakeOnEnable)
                            .Done();
}

void NavMeshSurface::OnEnable() {
    NavigationServer::Get().EnsureFrameHook();
    if (bakeOnEnable) Bake();
}

void NavMeshSurface::OnDisable() {
    NavigationServer& s = NavigationServer::Get();
    if (bake_ && bake_ == s.BakeCount()) s.Clear();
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
        verts.clear();
        tris.clear();
        c->AppendWorldTriangles(verts, tris);
        geometry.AddTriangles(verts, tris, layer == Layers::Ground);
    }
    return geometry;
}

bool NavMeshSurface::Bake() {
    NavigationServer& s = NavigationServer::Get();
    const bool ok = s.Bake(CollectGeometry(), settings);
    bake_ = ok ? s.BakeCount() : 0;
    return ok;
}

}  // namespace engine
