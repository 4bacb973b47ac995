/*
 * Bakes triangle soup into a tiled Detour mesh and answers nearest-point and path queries on it.
 * Build sizes the tile grid, voxelises each tile with Recast into height layers, stores those in a
 * tile cache and has the cache turn them into polygons. Obstacle changes are queued on the cache;
 * Flush makes it rebuild the touched tiles from their stored layers, without voxelising again, and
 * raises revision_. Queries read the mesh as it stands, so a queued change shows in them only
 * after a flush.
 */
#include "engine/nav/NavTileMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

constexpr int kLayersPerTile = 8;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
// The tile cache queues at most 64 obstacle requests between updates.
constexpr int kMaxQueuedRequests = 60;

// Layers are small; storing them raw costs little memory and no time.
struct RawCompressor : dtTileCacheCompressor {
    // Nothing is compressed, so the input size is the exact bound.
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, bufferSize);
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize,
                        unsigned char* buffer, const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, compressedSize);
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Every polygon the cache produces is walkable ground of one kind.
struct WalkableFlags : dtTileCacheMeshProcess {
    // The default query filter skips polygons that have no flag set, so each one gets flag 1;
    // without it no query would find any ground.
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            polyAreas[i] = 0;
            polyFlags[i] = 1;
        }
    }
};

// Smallest power of two not below v: 160 gives 256.
int NextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Base-two logarithm rounded down: 256 gives 8, and anything below 2 gives 0.
int Log2(int v) {
    int r = 0;
    while ((1 << (r + 1)) <= v) ++r;
    return r;
}

}  // namespace

// The tile cache keeps raw pointers to the allocator, compressor and process, so they must live at
// least as long as the cache.
struct NavTileMesh::CacheHelpers {
    dtTileCacheAlloc alloc;
    RawCompressor compressor;
    WalkableFlags process;
    rcContext context{false};
};

NavTileMesh::NavTileMesh()
    : filter_(std::make_unique<dtQueryFilter>()), helpers_(std::make_unique<CacheHelpers>()) {}

// Defined here because unique_ptr needs the full filter and helper types, which the header only
// declares. The body runs before the members go, so the cache is freed while its helpers still
// exist. Detour's free functions accept null, so an object that was never built is fine.
NavTileMesh::~NavTileMesh() {
    dtFreeTileCache(cache_);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

bool NavTileMesh::Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                        std::string& error) {
    settings_ = settings;
    if (geometry.Empty()) {
        error = "navmesh: no geometry to bake";
        return false;
    }
    // Tile layers store their size in a byte, border included.
    const int border =
        static_cast<int>(std::ceil(settings.agentRadius / std::max(settings.cellSize, 1e-3f))) + 3;
    // The size comparisons are negated so that NaN fails them as well. With radius 0.4 and cells
    // of 0.15 the border is 3 + 3 = 6 cells, and a tile of 96 + 12 = 108 fits in the byte.
    if (!(settings.cellSize > 0) || !(settings.cellHeight > 0) || settings.agentRadius < 0 ||
        settings.tileSize < 8 || settings.tileSize + 2 * border > 255) {
        error = "navmesh: cell size, cell height, agent radius or tile size out of range";
        return false;
    }
    const Vector3 bmin = geometry.BoundsMin(), bmax = geometry.BoundsMax();
    origin_[0] = bmin.x;
    origin_[1] = bmin.y;
    origin_[2] = bmin.z;
    // With 96 cells of 0.15 a tile is 14.4 units wide, so a floor 30 units long takes 3 tiles. A
    // map with no extent along an axis still gets one.
    const float tileWorld = settings.tileSize * settings.cellSize;
    const int tilesX = std::max(1, static_cast<int>(std::ceil((bmax.x - bmin.x) / tileWorld)));
    const int tilesZ = std::max(1, static_cast<int>(std::ceil((bmax.z - bmin.z) / tileWorld)));

    dtTileCacheParams tcp{};
    dtVcopy(tcp.orig, origin_);
    tcp.cs = settings.cellSize;
    tcp.ch = settings.cellHeight;
    tcp.width = settings.tileSize;
    tcp.height = settings.tileSize;
    // The cache takes the agent's sizes in world units, whereas BuildTileLayers converts them to
    // cells for Recast.
    tcp.walkableHeight = settings.agentHeight;
    tcp.walkableRadius = settings.agentRadius;
    tcp.walkableClimb = settings.agentMaxClimb;
    tcp.maxSimplificationError = 1.3f;
    tcp.maxTiles = tilesX * tilesZ * kLayersPerTile;
    tcp.maxObstacles = settings.maxObstacles;

    // Tile and polygon indices share 22 bits of a 32-bit polygon reference, as Detour wants at
    // least 10 left for its salt. A grid of 5 x 4 tiles has 160 layer slots, rounded up to 256: 8
    // bits for tiles and 14 for polygons, or 16384 polygons a tile.
    const int tileBits = std::min(Log2(NextPow2(tcp.maxTiles)), 14);
    if ((1 << tileBits) < tcp.maxTiles / kLayersPerTile) {
        error = "navmesh: map of " + std::to_string(tilesX) + " x " + std::to_string(tilesZ) +
                " tiles is too large; raise the tile size";
        return false;
    }
    dtNavMeshParams nmp{};
    dtVcopy(nmp.orig, origin_);
    nmp.tileWidth = tileWorld;
    nmp.tileHeight = tileWorld;
    nmp.maxTiles = 1 << tileBits;
    nmp.maxPolys = 1 << (22 - tileBits);

    dtFreeTileCache(cache_);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    cache_ = dtAllocTileCache();
    mesh_ = dtAllocNavMesh();
    query_ = dtAllocNavMeshQuery();
    pendingRequests_ = 0;
    // The 4096 search nodes limit how far findPath can explore; when they run out it returns the
    // best partial path so far.
    if (dtStatusFailed(
            cache_->init(&tcp, &helpers_->alloc, &helpers_->compressor, &helpers_->process)) ||
        dtStatusFailed(mesh_->init(&nmp)) || dtStatusFailed(query_->init(mesh_, 4096))) {
        error = "navmesh: could not allocate the tile cache";
        return false;
    }
    for (int tz = 0; tz < tilesZ; ++tz)
        for (int tx = 0; tx < tilesX; ++tx)
            if (!BuildTileLayers(geometry, tx, tz, error)) return false;
    for (int tz = 0; tz < tilesZ; ++tz)
        for (int tx = 0; tx < tilesX; ++tx) cache_->buildNavMeshTilesAt(tx, tz, mesh_);

    // Blockers or steep faces alone pass through every step without an error yet leave no
    // polygons, so success is judged by the result.
    bool anyPoly = false;
    // Detour makes getTile public only in its const form, hence the const pointer.
    const dtNavMesh* cmesh = mesh_;
    for (int i = 0; i < mesh_->getMaxTiles() && !anyPoly; ++i) {
        const dtMeshTile* tile = cmesh->getTile(i);
        anyPoly = tile && tile->header && tile->header->polyCount > 0;
    }
    if (!anyPoly) {
        error = "navmesh: no walkable floor came out of " +
                std::to_string(geometry.TriangleCount()) + " triangles";
        return false;
    }
    return true;
}

// Voxelises the triangles over one tile and adds the resulting height layers to the cache. Build
// must have set settings_ and origin_ and initialised the cache first.
bool NavTileMesh::BuildTileLayers(const NavMeshGeometry& geometry, int tx, int tz,
                                  std::string& error) {
    const NavMeshBuildSettings& s = settings_;
    rcContext* ctx = &helpers_->context;
    // Each value is rounded against the agent: clearance and radius up, climb down. The default
    // settings give 8 cells of height, 4 of climb and 3 of radius.
    const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    const int walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    // The margin lets erosion see walls just outside the tile, so neighbouring tiles agree along
    // their seam. rcBuildHeightfieldLayers strips it again.
    const int border = walkableRadius + 3;
    const int size = s.tileSize + border * 2;

    float tmin[3], tmax[3];
    const Vector3 gmax = geometry.BoundsMax();
    // With 96 cells a side and a border of 6, tile 1 covers cells 90 to 198, which is the 108 held
    // in size.
    tmin[0] = origin_[0] + (tx * s.tileSize - border) * s.cellSize;
    tmin[1] = origin_[1];
    tmin[2] = origin_[2] + (tz * s.tileSize - border) * s.cellSize;
    tmax[0] = origin_[0] + ((tx + 1) * s.tileSize + border) * s.cellSize;
    tmax[1] = gmax.y;
    tmax[2] = origin_[2] + ((tz + 1) * s.tileSize + border) * s.cellSize;

    // Only triangles overlapping this tile are rasterised. A triangle is floor only when its
    // outward face (b - a) x (c - a) points up, so the undersides of slabs never become floor.
    const std::vector<float>& v = geometry.Vertices();
    const std::vector<int>& t = geometry.Triangles();
    const std::vector<unsigned char>& walk = geometry.Walkable();
    // At a maximum slope of 45 degrees the unit normal's y must be at least about 0.707.
    const float minNormalY = std::cos(s.agentMaxSlope * Mathf::Deg2Rad);
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    for (int i = 0; i < geometry.TriangleCount(); ++i) {
        const float* a = &v[t[i * 3] * 3];
        const float* b = &v[t[i * 3 + 1] * 3];
        const float* c = &v[t[i * 3 + 2] * 3];
        // Tested against the padded bounds, and only in x and z because a tile spans the full
        // height of the map.
        if (std::max({a[0], b[0], c[0]}) < tmin[0] || std::min({a[0], b[0], c[0]}) > tmax[0] ||
            std::max({a[2], b[2], c[2]}) < tmin[2] || std::min({a[2], b[2], c[2]}) > tmax[2])
            continue;
        // Blockers and steep faces are still rasterised, with a null area: their spans take up the
        // space where an agent would otherwise stand or pass.
        unsigned char area = RC_NULL_AREA;
        if (walk[i]) {
            float e0[3], e1[3], n[3];
            dtVsub(e0, b, a);
            dtVsub(e1, c, a);
            dtVcross(n, e0, e1);
            const float len = dtVlen(n);
            // A degenerate triangle has a normal of length 0; the length test avoids the division
            // and leaves it null.
            if (len > 0 && n[1] / len >= minNormalY) area = RC_WALKABLE_AREA;
        }
        // The indices still refer to the whole soup, so the full vertex array goes to
        // rcRasterizeTriangles.
        tris.insert(tris.end(), {t[i * 3], t[i * 3 + 1], t[i * 3 + 2]});
        areas.push_back(area);
    }
    // A tile with nothing over it is a gap in the map, not a failure.
    if (areas.empty()) return true;

    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcHeightfieldLayerSet* lset = rcAllocHeightfieldLayerSet();
    // The first failure turns ok false and skips the remaining steps, but control still reaches
    // the frees at the end.
    bool ok = solid && chf && lset &&
              rcCreateHeightfield(ctx, *solid, size, size, tmin, tmax, s.cellSize, s.cellHeight);
    ok = ok &&
         rcRasterizeTriangles(ctx, v.data(), static_cast<int>(v.size() / 3), tris.data(),
                              areas.data(), static_cast<int>(areas.size()), *solid, walkableClimb);
    if (ok) {
        // This filter can turn low obstacles such as kerbs into floor, so it runs before the other
        // two, which then test those spans for ledges and headroom.
        rcFilterLowHangingWalkableObstacles(ctx, walkableClimb, *solid);
        rcFilterLedgeSpans(ctx, walkableHeight, walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(ctx, walkableHeight, *solid);
        // Erosion has to come before the layers are cut, because the layers are what the cache
        // stores and rebuilds from.
        ok = rcBuildCompactHeightfield(ctx, walkableHeight, walkableClimb, *solid, *chf) &&
             rcErodeWalkableArea(ctx, walkableRadius, *chf) &&
             rcBuildHeightfieldLayers(ctx, *chf, border, walkableHeight, *lset);
    }
    // Build reserved kLayersPerTile slots for each tile position, so further layers are left out.
    // Testing ok first matters, since lset may be null when it is false.
    for (int i = 0; ok && i < std::min(lset->nlayers, kLayersPerTile); ++i) {
        const rcHeightfieldLayer& layer = lset->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        // Detour calls the second grid axis y; here it runs along world z, and so do miny and
        // maxy.
        header.ty = tz;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int dataSize = 0;
        ok = dtStatusSucceed(dtBuildTileCacheLayer(&helpers_->compressor, &header, layer.heights,
                                                   layer.areas, layer.cons, &data, &dataSize)) &&
             dtStatusSucceed(cache_->addTile(data, dataSize, DT_COMPRESSEDTILE_FREE_DATA, nullptr));
        // addTile takes ownership of the buffer only when it succeeds. After a failure it is freed
        // here, and dtFree accepts null if no buffer was made.
        if (!ok) dtFree(data);
    }
    rcFreeHeightfieldLayerSet(lset);
    rcFreeCompactHeightfield(chf);
    rcFreeHeightField(solid);
    if (!ok)
        error =
            "navmesh: building tile " + std::to_string(tx) + "," + std::to_string(tz) + " failed";
    return ok;
}

bool NavTileMesh::SamplePosition(Vector3 pos, Vector3& onMesh) const {
    if (!query_) return false;
    dtPolyRef ref = 0;
    float nearest[3];
    const float p[3] = {pos.x, pos.y, pos.z};
    // findNearestPoly can report success with a zero ref when the search box holds no polygon, so
    // both are checked.
    if (dtStatusFailed(query_->findNearestPoly(p, kSearchExtents, filter_.get(), &ref, nearest)) ||
        !ref)
        return false;
    onMesh = {nearest[0], nearest[1], nearest[2]};
    return true;
}

// Snaps both ends to the mesh, finds the chain of polygons between them and pulls it tight into
// corners. The corners include the snapped start and the end, so an unobstructed straight walk
// gives just those two.
PathStatus NavTileMesh::CalculatePath(Vector3 from, Vector3 to,
                                      std::vector<Vector3>& corners) const {
    corners.clear();
    if (!query_) return PathStatus::Invalid;
    const float sp[3] = {from.x, from.y, from.z}, ep[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    query_->findNearestPoly(sp, kSearchExtents, filter_.get(), &startRef, start);
    query_->findNearestPoly(ep, kSearchExtents, filter_.get(), &endRef, end);
    // The refs start at 0, so this catches a failed search as well as an empty search box.
    if (!startRef || !endRef) return PathStatus::Invalid;

    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    const dtStatus st = query_->findPath(startRef, endRef, start, end, filter_.get(), polys,
                                         &npolys, kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return PathStatus::Invalid;
    // When the chain needs more than kMaxPathPolys polygons findPath succeeds with a cut-off
    // result, which shows only in the last polygon not being the goal's.
    const bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[npolys - 1] != endRef;
    // The goal lies outside the last polygon reached, so the path ends at that polygon's closest
    // point to the target instead.
    if (partial) query_->closestPointOnPoly(polys[npolys - 1], ep, end, nullptr);

    float straight[kMaxCorners * 3];
    int ncorners = 0;
    query_->findStraightPath(start, end, polys, npolys, straight, nullptr, nullptr, &ncorners,
                             kMaxCorners);
    for (int i = 0; i < ncorners; ++i)
        corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    if (corners.empty()) return PathStatus::Invalid;
    return partial ? PathStatus::Partial : PathStatus::Complete;
}

unsigned NavTileMesh::AddObstacle(const NavObstacleShape& shape) {
    if (!cache_) return 0;
    FlushIfQueueFull();
    // The bake eroded the floor around its own geometry only; a shape carved later needs the
    // agent's radius added sideways. Its height stays as given.
    const float grow = settings_.agentRadius;
    dtObstacleRef ref = 0;
    dtStatus st;
    if (shape.kind == NavObstacleShape::Kind::Cylinder) {
        const float pos[3] = {shape.center.x, shape.center.y, shape.center.z};
        st = cache_->addObstacle(pos, shape.radius + grow, shape.height, &ref);
    } else {
        const float c[3] = {shape.center.x, shape.center.y, shape.center.z};
        const float h[3] = {shape.halfExtents.x + grow, shape.halfExtents.y,
                            shape.halfExtents.z + grow};
        // The cache's angle turns +z toward +x, as our yaw does.
        st = cache_->addBoxObstacle(c, h, shape.yawDegrees * Mathf::Deg2Rad, &ref);
    }
    if (dtStatusFailed(st)) return 0;
    // Only requests the cache accepted are counted, so a refused one does not cause a rebuild.
    ++pendingRequests_;
    return ref;
}

// Removal is queued too: the hole stays in the mesh until the next flush.
void NavTileMesh::RemoveObstacle(unsigned ref) {
    if (!cache_ || !ref) return;
    FlushIfQueueFull();
    if (dtStatusSucceed(cache_->removeObstacle(ref))) ++pendingRequests_;
}

void NavTileMesh::FlushIfQueueFull() {
    // The 61st change in a row flushes the 60 before it, so revision_ can rise inside AddObstacle
    // or RemoveObstacle.
    if (pendingRequests_ >= kMaxQueuedRequests) Flush();
}

void NavTileMesh::Flush() {
    // With nothing queued revision_ stays put, so frequent calls cost little and do not make
    // callers discard their polygon refs.
    if (!cache_ || pendingRequests_ == 0) return;
    bool upToDate = false;
    // Each update rebuilds a bounded batch of tiles; loop so changes land this frame.
    for (int guard = 0; guard < 10000 && !upToDate; ++guard)
        if (dtStatusFailed(cache_->update(0, mesh_, &upToDate))) break;
    pendingRequests_ = 0;
    // Raised even if the loop broke off early, since some tiles may have been rebuilt by then.
    ++revision_;
}

}  // namespace engine
