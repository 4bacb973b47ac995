/*
 * Steers agents over a baked mesh with the Detour crowd, whose agent index is also the index into
 * slots_. A slot holds what the crowd does not keep: the requested parameters, the stop and target
 * flags, the last speed and flags pushed, and the last destination lookup. SetDestination snaps a
 * target to a polygon and requests a path; Update then sets speed and avoidance for the active
 * agents before it steps the crowd. A slot index is good from a successful Add until Remove, and
 * the methods do not check it.
 */
#include "engine/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/nav/NavTileMesh.h"

namespace engine {

namespace {

constexpr float kMaxAgentRadius = 2.0f;
constexpr int kMaxRemainingCorners = 128;
// Kept apart from the avoidance flags because Update switches those per agent while these stay on.
constexpr unsigned char kSteerFlags =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
constexpr unsigned char kAvoidFlags = DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;

// The speed is a separate argument because stopping and braking work by lowering maxSpeed, while
// a.speed keeps the requested value.
dtCrowdAgentParams ToDetour(const NavAgentParams& a, float speed, unsigned char flags) {
    dtCrowdAgentParams p{};
    p.radius = a.radius;
    p.height = a.height;
    p.maxAcceleration = a.acceleration;
    p.maxSpeed = speed;
    p.collisionQueryRange = a.radius * 12.0f;
    p.pathOptimizationRange = a.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = flags;
    // Low to High become presets 0 to 3, which the constructor fills. None would be -1 and is
    // raised to 0; the preset does not matter there, as Update clears the avoidance flags before
    // the crowd steps.
    const int quality = static_cast<int>(a.avoidance) - 1;
    p.obstacleAvoidanceType = static_cast<unsigned char>(quality < 0 ? 0 : quality);
    p.queryFilterType = 0;
    return p;
}

Vector3 ToVector(const float* v) { return {v[0], v[1], v[2]}; }

// The polygon under pos, or 0 when pos is not near the mesh.
dtPolyRef NearestPoly(const NavTileMesh& mesh, const dtQueryFilter* filter, Vector3 pos,
                      float nearest[3]) {
    const float p[3] = {pos.x, pos.y, pos.z};
    dtPolyRef ref = 0;
    mesh.Query()->findNearestPoly(p, NavTileMesh::kSearchExtents, filter, &ref, nearest);
    return ref;
}

}  // namespace

NavCrowd::NavCrowd(NavTileMesh& mesh) : mesh_(mesh), crowd_(dtAllocCrowd()), slots_(kMaxAgents) {
    crowd_->init(kMaxAgents, kMaxAgentRadius, mesh.Mesh());
    // Sampling settings from coarse to fine, one per avoidance quality above None.
    const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
    // Starts from the library's own preset so that the fields not set in the loop keep its
    // defaults.
    dtObstacleAvoidanceParams p = *crowd_->getObstacleAvoidanceParams(0);
    for (int i = 0; i < 4; ++i) {
        p.velBias = 0.5f;
        p.adaptiveDivs = divs[i];
        p.adaptiveRings = rings[i];
        p.adaptiveDepth = depth[i];
        crowd_->setObstacleAvoidanceParams(i, &p);
    }
}

NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

int NavCrowd::Add(Vector3 pos, const NavAgentParams& params) {
    const float p[3] = {pos.x, pos.y, pos.z};
    const dtCrowdAgentParams dp = ToDetour(params, params.speed, kSteerFlags | kAvoidFlags);
    const int slot = crowd_->addAgent(p, &dp);
    if (slot < 0) return -1;
    // addAgent takes a slot even when it finds no polygon near p and marks the agent invalid, so
    // the slot has to be given back.
    if (crowd_->getAgent(slot)->state == DT_CROWDAGENT_STATE_INVALID) {
        crowd_->removeAgent(slot);
        return -1;
    }
    // A fresh Slot clears the stop flag, target and cached lookup of an earlier agent with this
    // index. The applied values match what addAgent was given, which spares a redundant push.
    Slot fresh;
    fresh.params = params;
    fresh.appliedSpeed = params.speed;
    fresh.appliedFlags = static_cast<unsigned char>(kSteerFlags | kAvoidFlags);
    slots_[slot] = fresh;
    return slot;
}

void NavCrowd::Remove(int slot) { crowd_->removeAgent(slot); }

void NavCrowd::SetParams(int slot, const NavAgentParams& params) {
    slots_[slot].params = params;
    // No speed of 0 or more equals -1, so the Apply below pushes at once, even when only the
    // radius, say, has changed.
    slots_[slot].appliedSpeed = -1;  // re-applied on the next update
    Apply(slot, slots_[slot].stopped ? 0.0f : params.speed, slots_[slot].appliedFlags);
}

// Only records the wish; the next Update turns it into a maximum speed of 0 and leaves the path
// alone.
void NavCrowd::SetStopped(int slot, bool stopped) { slots_[slot].stopped = stopped; }

void NavCrowd::Apply(int slot, float speed, unsigned char flags) {
    Slot& s = slots_[slot];
    if (s.appliedSpeed == speed && s.appliedFlags == flags) return;
    s.appliedSpeed = speed;
    s.appliedFlags = flags;
    const dtCrowdAgentParams dp = ToDetour(s.params, speed, flags);
    crowd_->updateAgentParameters(slot, &dp);
}

bool NavCrowd::SetDestination(int slot, Vector3 target) {
    Slot& s = slots_[slot];
    // The player's agent is sent to where he stands every frame: the same spot on an unchanged
    // mesh lies on the same polygon.
    if (!s.queried || s.queryRevision != mesh_.revision() || !s.queryTarget.Identical(target)) {
        // A failed lookup is remembered as well: a ref of 0 stays until the target or the mesh
        // revision changes.
        s.queryRef = NearestPoly(mesh_, crowd_->getFilter(0), target, s.queryNearest);
        s.queryTarget = target;
        s.queryRevision = mesh_.revision();
        s.queried = true;
    }
    const auto ref = static_cast<dtPolyRef>(s.queryRef);
    // On failure hasTarget is left as it was, so an earlier destination stays in force.
    if (!ref || !crowd_->requestMoveTarget(slot, ref, s.queryNearest)) return false;
    s.hasTarget = true;
    return true;
}

void NavCrowd::ResetPath(int slot) {
    crowd_->resetMoveTarget(slot);
    slots_[slot].hasTarget = false;
}

bool NavCrowd::Warp(int slot, Vector3 pos) {
    float nearest[3];
    const dtPolyRef ref = NearestPoly(mesh_, crowd_->getFilter(0), pos, nearest);
    if (!ref) return false;
    // Comes after the polygon check, so a failed warp leaves the agent and its path untouched.
    ResetPath(slot);
    dtCrowdAgent* ag = crowd_->getEditableAgent(slot);
    // The corridor, boundary, velocities and corners all describe the old place and must be reset
    // together, or the next step would steer by them.
    ag->corridor.reset(ref, nearest);
    ag->boundary.reset();
    dtVcopy(ag->npos, nearest);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    ag->ncorners = 0;
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    return true;
}

Vector3 NavCrowd::MoveAlongSurface(int slot, Vector3 pos) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(slot);
    const float p[3] = {pos.x, pos.y, pos.z};
    // npos is taken from the corridor, not from pos, so that the two agree where a wall stopped
    // the move. If the move fails, the old position is returned.
    if (ag->corridor.movePosition(p, mesh_.Query(), crowd_->getFilter(0)))
        dtVcopy(ag->npos, ag->corridor.getPos());
    return ToVector(ag->npos);
}

Vector3 NavCrowd::Position(int slot) const { return ToVector(crowd_->getAgent(slot)->npos); }
Vector3 NavCrowd::Velocity(int slot) const { return ToVector(crowd_->getAgent(slot)->vel); }

Vector3 NavCrowd::Destination(int slot) const {
    const dtCrowdAgent* ag = crowd_->getAgent(slot);
    return slots_[slot].hasTarget ? ToVector(ag->targetPos) : ToVector(ag->npos);
}

bool NavCrowd::HasPath(int slot) const {
    return slots_[slot].hasTarget &&
           crowd_->getAgent(slot)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavCrowd::PathPending(int slot) const {
    const unsigned char st = crowd_->getAgent(slot)->targetState;
    return slots_[slot].hasTarget &&
           (st == DT_CROWDAGENT_TARGET_REQUESTING || st == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
            st == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

bool NavCrowd::PathPartial(int slot) const {
    return HasPath(slot) && crowd_->getAgent(slot)->partial;
}

float NavCrowd::RemainingDistance(int slot) const {
    // Infinity keeps a caller's "remaining <= distance" test from reporting arrival before the
    // path exists.
    if (PathPending(slot)) return std::numeric_limits<float>::infinity();
    if (!HasPath(slot)) return 0;
    dtCrowdAgent* ag = crowd_->getEditableAgent(slot);
    float corners[kMaxRemainingCorners * 3];
    unsigned char flags[kMaxRemainingCorners];
    dtPolyRef polys[kMaxRemainingCorners];
    // Asks for the corners afresh instead of using the few the crowd keeps. A path with more than
    // 128 corners is measured only as far as the last one returned.
    const int n = ag->corridor.findCorners(corners, flags, polys, kMaxRemainingCorners,
                                           mesh_.Query(), crowd_->getFilter(0));
    float d = 0;
    const float* prev = ag->npos;
    for (int i = 0; i < n; ++i) {
        d += dtVdist(prev, &corners[i * 3]);
        prev = &corners[i * 3];
    }
    return d;
}

// Uses the corners stored by the last crowd step, which makes it cheap enough to run for each
// agent on each Update.
float NavCrowd::CornerDistance(int slot) const {
    const dtCrowdAgent* ag = crowd_->getAgent(slot);
    if (ag->ncorners == 0) return 0;
    // Corners beyond the ones the crowd keeps mean the goal is still far.
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        return std::numeric_limits<float>::infinity();
    float d = dtVdist(ag->npos, ag->cornerVerts);
    for (int i = 1; i < ag->ncorners; ++i)
        d += dtVdist(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
    return d;
}

float NavCrowd::ApproachSpeed(int slot) const {
    const NavAgentParams& p = slots_[slot].params;
    if (!HasPath(slot)) return p.speed;
    // Brakes so as to come to rest at the stopping distance rather than past it.
    const float left = CornerDistance(slot) - p.stoppingDistance;
    if (left <= 0) return 0;
    // The speed from which a constant deceleration stops within the distance left. With an
    // acceleration of 8 and 0.25 left it is sqrt(4) = 2; with 1 left it is 4, capped at the
    // default speed of 3.5. An infinite distance gives full speed.
    return std::min(p.speed, std::sqrt(2.0f * p.acceleration * left));
}

void NavCrowd::Update(float dt) {
    for (int i = 0; i < kMaxAgents; ++i) {
        const dtCrowdAgent* ag = crowd_->getAgent(i);
        if (!ag->active) continue;
        const Slot& s = slots_[i];
        bool yields = ag->nneis == 0;
        // One neighbour of equal or higher rank is enough to make this agent yield. Priority 20
        // among 50 and 60 keeps its line, while two agents at 50 both yield. The neighbours are
        // those found by the previous crowd step.
        for (int n = 0; n < ag->nneis && !yields; ++n)
            yields = slots_[ag->neis[n].idx].params.avoidancePriority <= s.params.avoidancePriority;
        const bool avoid = yields && s.params.avoidance != ObstacleAvoidanceType::None;
        Apply(i, s.stopped ? 0.0f : ApproachSpeed(i),
              static_cast<unsigned char>(kSteerFlags | (avoid ? kAvoidFlags : 0)));
    }
    // Must follow the loop so that this step already uses the new speeds and flags.
    crowd_->update(dt, nullptr);
}

}  // namespace engine
