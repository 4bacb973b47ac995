/*
 * Keeps one baked navmesh, a crowd that walks on it, and lists of agents and obstacles that
 * survive a rebake. An id is a list index plus one, and destroyed entries are reset in place, so
 * other ids stay valid. An agent holds a crowd slot only while it is on the mesh; -1 means it
 * waits. A slot of 0 or more therefore implies that the crowd exists, and methods rely on that.
 * Step carries movement from nodes to crowd and back once a frame.
 */
#include "engine/nav/NavigationServer.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

// The old mesh goes first, so a failed build leaves no mesh and the agents waiting. The bake count
// rises on failure too.
bool NavigationServer::Bake(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
    Clear();
    ++bakes_;
    auto mesh = std::make_unique<NavTileMesh>();
    std::string error;
    if (!mesh->Build(geometry, settings, error)) {
        Log::Error(error);
        return false;
    }
    mesh_ = std::move(mesh);
    crowd_ = std::make_unique<NavCrowd>(*mesh_);
    for (Obstacle& o : obstacles_)
        if (o.alive) o.ref = mesh_->AddObstacle(o.shape);
    // Obstacles are flushed before agents are placed, so that agents are placed on the mesh as
    // carved.
    Flush();
    for (Agent& a : agents_)
        if (a.alive) PlaceAgent(a, true);
    return true;
}

// The crowd was built on a reference to the mesh, so it must go first. Slots and refs belonged to
// the dropped objects; shapes, positions and ids stay for the next bake.
void NavigationServer::Clear() {
    crowd_.reset();
    mesh_.reset();
    for (Agent& a : agents_) a.slot = -1;
    for (Obstacle& o : obstacles_) o.ref = 0;
}

PathStatus NavigationServer::CalculatePath(Vector3 from, Vector3 to,
                                           std::vector<Vector3>& corners) {
    corners.clear();
    if (!mesh_) return PathStatus::Invalid;
    Flush();
    return mesh_->CalculatePath(from, to, corners);
}

bool NavigationServer::SamplePosition(Vector3 pos, Vector3& onMesh) {
    if (!mesh_) return false;
    Flush();
    return mesh_->SamplePosition(pos, onMesh);
}

// With three agents, id 3 reads index 2, while 0, 4 and the id of a destroyed agent give null. The
// pointer holds only until agents_ grows.
NavigationServer::Agent* NavigationServer::FindAgent(NavId id) {
    return id > 0 && id <= static_cast<NavId>(agents_.size()) && agents_[id - 1].alive
               ? &agents_[id - 1]
               : nullptr;
}

const NavigationServer::Agent* NavigationServer::FindAgent(NavId id) const {
    return const_cast<NavigationServer*>(this)->FindAgent(id);
}

// On a negative slot the agent keeps its position and waits. Otherwise the new slot gets the
// stored stop flag, and the position is read back because the crowd may have chosen a different
// point.
void NavigationServer::PlaceAgent(Agent& a, bool warn) {
    if (!crowd_) return;
    a.slot = crowd_->Add(a.position, a.params);
    if (a.slot < 0) {
        const Node* n = a.node.Get();
        if (!warn) return;
        Log::Warning("navigation agent" + (n ? " on \"" + n->name() + "\"" : std::string()) +
                     ": no navmesh near " + a.position.ToString() + ", it waits there");
        return;
    }
    crowd_->SetStopped(a.slot, a.stopped);
    TakeCrowdPosition(a);
}

Node* NavigationServer::TakeCrowdPosition(Agent& a) {
    a.position = crowd_->Position(a.slot);
    Node* n = a.node.Get();
    if (n) {
        // An agent standing still leaves its node untouched, so nothing below it reads as moved.
        if (n->parent() || !n->localPosition().Identical(a.position)) n->SetPosition(a.position);
        // Remembering what was written lets FollowLogicMoves tell a move by game logic from the
        // server's own.
        a.nodeWritten = a.position;
    }
    return n;
}

NavId NavigationServer::CreateAgent(Vector3 pos, const NavAgentParams& params, Node* node,
                                    bool stopped) {
    Agent a;
    a.alive = true;
    a.params = params;
    a.position = pos;
    a.stopped = stopped;
    a.node = node;
    // The node may stand elsewhere than pos; that difference must not count as a move by game
    // logic.
    if (node) a.nodeWritten = node->position();
    agents_.push_back(a);
    Flush();
    PlaceAgent(agents_.back(), true);
    return static_cast<NavId>(agents_.size());
}

void NavigationServer::DestroyAgent(NavId id) {
    Agent* a = FindAgent(id);
    if (!a) return;
    if (a->slot >= 0 && crowd_) crowd_->Remove(a->slot);
    *a = Agent{};
}

void NavigationServer::SetAgentParams(NavId id, const NavAgentParams& params) {
    if (Agent* a = FindAgent(id)) {
        a->params = params;
        if (a->slot >= 0) crowd_->SetParams(a->slot, params);
    }
}

// Fails for an agent off the mesh, and the target is not kept: after a later placement or a rebake
// the caller must set it again.
bool NavigationServer::SetDestination(NavId id, Vector3 target) {
    Agent* a = FindAgent(id);
    if (!a || a->slot < 0) return false;
    Flush();
    return crowd_->SetDestination(a->slot, target);
}

void NavigationServer::ResetPath(NavId id) {
    if (Agent* a = FindAgent(id); a && a->slot >= 0) crowd_->ResetPath(a->slot);
}

void NavigationServer::SetStopped(NavId id, bool stopped) {
    if (Agent* a = FindAgent(id)) {
        a->stopped = stopped;
        if (a->slot >= 0) crowd_->SetStopped(a->slot, stopped);
    }
}

bool NavigationServer::Warp(NavId id, Vector3 pos) {
    Agent* a = FindAgent(id);
    if (!a || !crowd_) return false;
    Flush();
    // An agent without a slot takes the new position even if placement fails, and the next bake
    // tries from there. The result tells the caller, so no warning is logged.
    if (a->slot < 0) {
        a->position = pos;
        PlaceAgent(*a, false);
        return a->slot >= 0;
    }
    if (!crowd_->Warp(a->slot, pos)) return false;
    TakeCrowdPosition(*a);
    return true;
}

bool NavigationServer::IsOnNavMesh(NavId id) const {
    const Agent* a = FindAgent(id);
    return a && a->slot >= 0;
}

Vector3 NavigationServer::AgentPosition(NavId id) const {
    const Agent* a = FindAgent(id);
    return a ? a->position : Vector3{};
}

Vector3 NavigationServer::AgentVelocity(NavId id) const {
    const Agent* a = FindAgent(id);
    return a && a->slot >= 0 ? crowd_->Velocity(a->slot) : Vector3{};
}

Vector3 NavigationServer::AgentDestination(NavId id) const {
    const Agent* a = FindAgent(id);
    if (!a) return {};
    return a->slot >= 0 ? crowd_->Destination(a->slot) : a->position;
}

bool NavigationServer::HasPath(NavId id) const {
    const Agent* a = FindAgent(id);
    return a && a->slot >= 0 && crowd_->HasPath(a->slot);
}

bool NavigationServer::PathPending(NavId id) const {
    const Agent* a = FindAgent(id);
    return a && a->slot >= 0 && crowd_->PathPending(a->slot);
}

bool NavigationServer::PathPartial(NavId id) const {
    const Agent* a = FindAgent(id);
    return a && a->slot >= 0 && crowd_->PathPartial(a->slot);
}

// Zero also comes back for an unknown id or an agent off the mesh, so it does not prove arrival.
float NavigationServer::RemainingDistance(NavId id) const {
    const Agent* a = FindAgent(id);
    return a && a->slot >= 0 ? crowd_->RemainingDistance(a->slot) : 0.0f;
}

NavId NavigationServer::CreateObstacle(const NavObstacleShape& shape,
                                       std::function<NavObstacleShape()> follow) {
    Obstacle o;
    o.alive = true;
    o.shape = shape;
    o.follow = std::move(follow);
    if (mesh_) o.ref = mesh_->AddObstacle(shape);
    obstacles_.push_back(o);
    return static_cast<NavId>(obstacles_.size());
}

NavigationServer::Obstacle* NavigationServer::FindObstacle(NavId id) {
    return id > 0 && id <= static_cast<NavId>(obstacles_.size()) && obstacles_[id - 1].alive
               ? &obstacles_[id - 1]
               : nullptr;
}

// The new shape goes in as a new obstacle, so ref changes while the id stays. Without a mesh the
// shape is only stored, for Bake to add.
void NavigationServer::UpdateObstacle(NavId id, const NavObstacleShape& shape) {
    Obstacle* o = FindObstacle(id);
    if (!o) return;
    o->shape = shape;
    if (!mesh_) return;
    mesh_->RemoveObstacle(o->ref);
    o->ref = mesh_->AddObstacle(shape);
}

void NavigationServer::DestroyObstacle(NavId id) {
    Obstacle* o = FindObstacle(id);
    if (!o) return;
    if (mesh_) mesh_->RemoveObstacle(o->ref);
    *o = Obstacle{};
}

void NavigationServer::Flush() const {
    if (mesh_) mesh_->Flush();
}

void NavigationServer::FollowLogicMoves() {
    for (Agent& a : agents_) {
        Node* n = a.node.Get();
        if (!a.alive || a.slot < 0 || !n) continue;
        const Vector3 p = n->position();
        // If the server wrote (2, 0, 0) and logic then set (3, 0, 0), the crowd moves the agent
        // toward 3 and returns where it ended. MoveNodes later writes the crowd's position back to
        // the node.
        if (p != a.nodeWritten) a.position = crowd_->MoveAlongSurface(a.slot, p);
    }
}

void NavigationServer::FollowObstacles() {
    for (size_t i = 0; i < obstacles_.size(); ++i) {
        if (!obstacles_[i].alive || !obstacles_[i].follow) continue;
        const NavObstacleShape now = obstacles_[i].follow();
        if (!(now == obstacles_[i].shape)) UpdateObstacle(static_cast<NavId>(i + 1), now);
    }
}

void NavigationServer::MoveNodes(float dt) {
    for (Agent& a : agents_) {
        if (!a.alive || a.slot < 0) continue;
        Node* n = TakeCrowdPosition(a);
        if (!n) continue;
        const Vector3 v = crowd_->Velocity(a.slot);
        // Height is left out, so climbing does not tilt the agent. The limit is on squared speed:
        // (0.05, 0, 0.05) gives 0.005 and keeps the facing, (0.3, 0, 0.4) gives 0.25 and turns.
        if (a.params.updateRotation && v.x * v.x + v.z * v.z > 0.01f) {
            const Quaternion facing = Quaternion::LookRotation({v.x, 0, v.z});
            n->SetRotation(
                Quaternion::RotateTowards(n->rotation(), facing, a.params.angularSpeed * dt));
        }
    }
}

// Moved obstacles are flushed before agents move, and logic moves enter the crowd before its
// update; otherwise MoveNodes would overwrite them.
void NavigationServer::Step(float dt) {
    if (!crowd_) return;
    FollowObstacles();
    Flush();
    FollowLogicMoves();
    crowd_->Update(dt);
    MoveNodes(dt);
}

void NavigationServer::EnsureFrameHook() {
    // The static is initialised once, so repeated calls add one hook. Looking up the server each
    // frame lets the hook outlive any single server.
    static const int hook = Runtime::Get().AddHook(FramePhase::AfterUpdate, [] {
        if (NavigationServer* s = Current()) s->Step(Time::deltaTime());
    });
    (void)hook;
}

}  // namespace engine
