#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshGeometry.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtTileCache;
class dtQueryFilter;

namespace engine {

enum class PathStatus { Complete, Partial, Invalid };

// A blocker carved into the mesh at run time: an upright box turned about y, or a cylinder
// standing on center (its height going up from there).
struct NavObstacleShape {
    enum class Kind { Box, Cylinder };
    Kind kind = Kind::Box;
    Vector3 center;
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};
    float yawDegrees = 0;
    float radius = 0.5f;
    float height = 2.0f;
    bool operator==(const NavObstacleShape&) const = default;
};

// The baked mesh: Recast tiles kept in a tile cache so obstacles can be carved in and out
// without a rebake, plus the queries on it.
class NavTileMesh {
public:
    NavTileMesh();
    ~NavTileMesh();
    NavTileMesh(const NavTileMesh&) = delete;
    NavTileMesh& operator=(const NavTileMesh&) = delete;

    // False with a reason in error when nothing walkable came out or the map is too large.
    bool Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
               std::string& error);
    const NavMeshBuildSettings& Settings() const { return settings_; }

    dtNavMesh* Mesh() const { return mesh_; }
    dtNavMeshQuery* Query() const { return query_; }
    const dtQueryFilter& Filter() const { return *filter_; }

    // Nearest point on the mesh within the search box around pos.
    bool SamplePosition(Vector3 pos, Vector3& onMesh) const;
    PathStatus CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const;

    // Returns 0 when the cache is full. Shapes are grown by the baked agent radius.
    unsigned AddObstacle(const NavObstacleShape& shape);
    void RemoveObstacle(unsigned ref);
    // Rebuilds every tile touched by obstacle changes, so the next query sees them.
    void Flush();
    // Changes whenever a flush rebuilt tiles: polygon refs and query answers may differ after.
    unsigned revision() const { return revision_; }

    static constexpr float kSearchExtents[3] = {2.0f, 4.0f, 2.0f};

private:
    void FlushIfQueueFull();
    bool BuildTileLayers(const NavMeshGeometry& geometry, int tx, int ty, std::string& error);

    NavMeshBuildSettings settings_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtTileCache* cache_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    struct CacheHelpers;
    std::unique_ptr<CacheHelpers> helpers_;
    float origin_[3] = {0, 0, 0};
    int pendingRequests_ = 0;
    unsigned revision_ = 0;
};

}  // namespace engine
