#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavigationServer.h"

namespace engine {

// Walks its node over the navmesh. While enabled (component and node) it is an agent of the
// navigation server: the node follows the agent each agent-movement phase, and a node moved by
// game logic drags the agent along the mesh and is held on walkable ground. While disabled it has
// no path; destinations are ignored, and Warp just moves the node.
class NavMeshAgent : public Component {
public:
    ~NavMeshAgent() override;
    void OnEnable() override;
    void OnDisable() override;

    float speed() const { return speed_; }
    void SetSpeed(float v);
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float v);
    float angularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float v);
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool on);
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float v);
    float radius() const { return radius_; }
    void SetRadius(float v);
    float height() const { return height_; }
    void SetHeight(float v);
    // Lower is more important: a lower-valued agent keeps its line and the others give way.
    int avoidancePriority() const { return avoidancePriority_; }
    void SetAvoidancePriority(int v);
    ObstacleAvoidanceType obstacleAvoidanceType() const { return avoidance_; }
    void SetObstacleAvoidanceType(ObstacleAvoidanceType t);

    // False (and nothing changes) while disabled or when no mesh is near the point.
    bool SetDestination(Vector3 target);
    // The mesh point the path leads to; the agent's own position without a path.
    Vector3 destination() const;
    void ResetPath();
    // Stops in place keeping the path; clearing it walks on.
    bool isStopped() const { return stopped_; }
    void SetStopped(bool stopped);
    // Jumps to the mesh point nearest pos. False when enabled and no mesh is near pos.
    bool Warp(Vector3 pos);

    bool isOnNavMesh() const;
    bool hasPath() const;
    bool pathPending() const;
    bool pathPartial() const;
    // Length of the rest of the path; 0 without one, infinity while it is being planned.
    float remainingDistance() const;
    Vector3 velocity() const;

    static bool Register();

private:
    NavAgentParams Params() const;
    void Push();
    // The server holding this agent; null while disabled or once that server is not current.
    NavigationServer* Server() const;

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    bool updateRotation_ = true;
    float stoppingDistance_ = 0.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int avoidancePriority_ = 50;
    ObstacleAvoidanceType avoidance_ = ObstacleAvoidanceType::High;
    bool stopped_ = false;
    NavId id_ = 0;
    std::uint64_t server_ = 0;  // serial of the server that gave out id_
};

}  // namespace engine
