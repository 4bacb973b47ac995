#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Service.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavTileMesh.h"

namespace engine {

class Node;

using NavId = std::uint32_t;  // agents and obstacles; 0 is none, never handed out

// The one navigation world: the baked mesh, its carved obstacles and the walking agents, all by
// plain ids so that agents and obstacles outlive a rebake. Agents bound to a node drive it during
// the frame's agent-movement phase; a bound node moved by game logic in between drags its agent
// along the mesh, and the node is put back wherever the mesh let the agent go. The runner builds
// it; components reach it by Current() and do nothing when none runs.
class NavigationServer : public Service<NavigationServer> {
public:
    NavigationServer() = default;

    // Replaces the mesh. On failure the old mesh is dropped, the reason logged and false returned.
    bool Bake(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings = {});
    void Clear();
    bool HasNavMesh() const { return mesh_ != nullptr; }
    // Counts bakes, so an owner can tell whether the current mesh is still the one it made.
    int BakeCount() const { return bakes_; }

    // A path on all areas. Complete reaches the point on the mesh nearest to `to`; Partial stops
    // where the reachable part of the mesh comes closest; Invalid when either end is off the mesh.
    PathStatus CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners);
    bool SamplePosition(Vector3 pos, Vector3& onMesh);

    // Agents. An agent created off the mesh (or before any bake) waits at its position until a
    // bake or a warp puts it on the mesh. An agent with a node moves that node.
    NavId CreateAgent(Vector3 pos, const NavAgentParams& params, Node* node = nullptr,
                      bool stopped = false);
    void DestroyAgent(NavId id);
    void SetAgentParams(NavId id, const NavAgentParams& params);
    bool SetDestination(NavId id, Vector3 target);
    void ResetPath(NavId id);
    void SetStopped(NavId id, bool stopped);
    bool Warp(NavId id, Vector3 pos);
    bool IsOnNavMesh(NavId id) const;
    Vector3 AgentPosition(NavId id) const;
    Vector3 AgentVelocity(NavId id) const;
    Vector3 AgentDestination(NavId id) const;
    bool HasPath(NavId id) const;
    bool PathPending(NavId id) const;
    bool PathPartial(NavId id) const;
    float RemainingDistance(NavId id) const;

    // Obstacles: each id carves its shape while it exists. `follow`, when given, is asked for the
    // current shape every agent-movement phase, so a moved obstacle carves where it now stands.
    NavId CreateObstacle(const NavObstacleShape& shape,
                         std::function<NavObstacleShape()> follow = {});
    void UpdateObstacle(NavId id, const NavObstacleShape& shape);
    void DestroyObstacle(NavId id);

    // The agent-movement phase: logic moves in, obstacles carved, crowd stepped, nodes moved.
    void Step(float dt);
    // Registers the current server's Step on the frame loop once; components call it when they
    // appear, so the phase keeps its place among the other services' hooks.
    static void EnsureFrameHook();

    NavTileMesh* Mesh() const { return mesh_.get(); }

private:
    struct Agent {
        bool alive = false;
        NavAgentParams params;
        Vector3 position;
        int slot = -1;
        bool stopped = false;
        Handle<Node> node;
        Vector3 nodeWritten;
    };
    struct Obstacle {
        bool alive = false;
        NavObstacleShape shape;
        std::function<NavObstacleShape()> follow;
        unsigned ref = 0;
    };
    Agent* FindAgent(NavId id);
    const Agent* FindAgent(NavId id) const;
    Obstacle* FindObstacle(NavId id);
    void PlaceAgent(Agent& a, bool warn);
    // Reads the agent's position from the crowd and puts its node there; returns the node if any.
    Node* TakeCrowdPosition(Agent& a);
    void FollowLogicMoves();
    void FollowObstacles();
    void MoveNodes(float dt);
    void Flush() const;

    std::unique_ptr<NavTileMesh> mesh_;
    std::unique_ptr<NavCrowd> crowd_;
    std::vector<Agent> agents_;
    std::vector<Obstacle> obstacles_;
    int bakes_ = 0;
};

}  // namespace engine
