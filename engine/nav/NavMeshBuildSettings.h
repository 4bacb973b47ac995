#pragma once

namespace engine {

// Bake parameters. The agent values describe the smallest body the mesh must carry: the floor is
// eroded by agentRadius, and agentHeight is the clearance a floor needs (low enough for pipes).
struct NavMeshBuildSettings {
    float cellSize = 0.15f;
    float cellHeight = 0.1f;
    float agentRadius = 0.4f;
    float agentHeight = 0.8f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    // Cells per tile side. Larger tiles make fewer polygons and faster paths; smaller ones make
    // carving an obstacle cheaper.
    int tileSize = 96;
    int maxObstacles = 512;
};

}  // namespace engine
