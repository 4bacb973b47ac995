#pragma once
#include <vector>

#include "engine/math/Vector3.h"

class dtCrowd;

namespace engine {

class NavTileMesh;

enum class ObstacleAvoidanceType { None, Low, Medium, Good, High };

struct NavAgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float speed = 3.5f;
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    int avoidancePriority = 50;  // lower is more important
    ObstacleAvoidanceType avoidance = ObstacleAvoidanceType::High;
    // Turning of the followed node toward its walking direction, degrees per second.
    bool updateRotation = true;
    float angularSpeed = 120.0f;
};

// The moving agents on one baked mesh. On top of the library's crowd it adds stopping distance,
// stop/resume that keeps the path, and avoidance priority: an agent that outranks every
// neighbour walks its line and the others make way.
class NavCrowd {
public:
    static constexpr int kMaxAgents = 128;

    explicit NavCrowd(NavTileMesh& mesh);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Slot index, or -1 when pos is not near the mesh or the crowd is full.
    int Add(Vector3 pos, const NavAgentParams& params);
    void Remove(int slot);
    void SetParams(int slot, const NavAgentParams& params);
    void SetStopped(int slot, bool stopped);

    bool SetDestination(int slot, Vector3 target);
    void ResetPath(int slot);
    // Moves the agent to a new place without walking; false when pos is off the mesh.
    bool Warp(int slot, Vector3 pos);
    // Slides the agent along the mesh towards pos (walls stop it) and returns where it ended.
    Vector3 MoveAlongSurface(int slot, Vector3 pos);

    Vector3 Position(int slot) const;
    Vector3 Velocity(int slot) const;
    Vector3 Destination(int slot) const;
    bool HasPath(int slot) const;
    bool PathPending(int slot) const;
    bool PathPartial(int slot) const;
    // Length of the rest of the path; 0 without a path, infinity while it is being planned.
    float RemainingDistance(int slot) const;

    void Update(float dt);

private:
    struct Slot {
        NavAgentParams params;
        bool stopped = false;
        bool hasTarget = false;
        float appliedSpeed = -1;
        unsigned char appliedFlags = 0;
        // The last destination's polygon, and the target and mesh revision it was found for.
        bool queried = false;
        Vector3 queryTarget;
        unsigned queryRevision = 0;
        unsigned long long queryRef = 0;
        float queryNearest[3] = {0, 0, 0};
    };
    void Apply(int slot, float speed, unsigned char flags);
    float CornerDistance(int slot) const;
    float ApproachSpeed(int slot) const;

    NavTileMesh& mesh_;
    dtCrowd* crowd_;
    std::vector<Slot> slots_;
};

}  // namespace engine
