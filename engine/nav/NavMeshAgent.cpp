/*
 * Ties a node's component to an agent held by the navigation server. The component owns the
 * settings; OnEnable creates the agent from them and stores its id with the server's serial, and
 * OnDisable destroys it. Later calls reach the agent through Server(), and when that returns null
 * they fall back to a default or do nothing. Setters store first and push second, so a change made
 * while disabled is picked up by the next OnEnable.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/nav/NavigationServer.h"

namespace engine {

namespace {
// Exists for its side effect: the initialiser registers the type during static initialisation.
const bool kRegistered = NavMeshAgent::Register();
}

bool NavMeshAgent::Register() {
    return TypeRegistry::Component<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed_)
        .Field("acceleration", &NavMeshAgent::acceleration_)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed_)
        .Field("updateRotation", &NavMeshAgent::updateRotation_)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance_)
        .Field("radius", &NavMeshAgent::radius_)
        .Field("height", &NavMeshAgent::height_)
        .Field("avoidancePriority", &NavMeshAgent::avoidancePriority_)
        .Field("obstacleAvoidanceType", &NavMeshAgent::avoidance_)
        .Done();
}

// Builds the full set for both creation and later pushes, so a new setting must be copied here to
// reach the server.
NavAgentParams NavMeshAgent::Params() const {
    NavAgentParams p;
    p.radius = radius_;
    p.height = height_;
    p.speed = speed_;
    p.acceleration = acceleration_;
    p.stoppingDistance = stoppingDistance_;
    p.avoidancePriority = avoidancePriority_;
    p.avoidance = avoidance_;
    p.updateRotation = updateRotation_;
    p.angularSpeed = angularSpeed_;
    return p;
}

NavMeshAgent::~NavMeshAgent() {
    // After OnDisable the id is 0 and Server() returns null, so the agent is not destroyed twice.
    if (NavigationServer* s = Server()) s->DestroyAgent(id_);
}

NavigationServer* NavMeshAgent::Server() const {
    // An id of 0 means no agent. The serial is passed along because an id has meaning only on the
    // server that issued it.
    return id_ ? NavigationServer::CurrentIf(server_) : nullptr;
}

void NavMeshAgent::OnEnable() {
    NavigationServer* s = NavigationServer::Current();
    if (!s) return;
    NavigationServer::EnsureFrameHook();
    // Passing stopped_ carries over a stop that was set while there was no agent.
    id_ = s->CreateAgent(node()->position(), Params(), node(), stopped_);
    server_ = s->serial();
}

void NavMeshAgent::OnDisable() {
    if (NavigationServer* s = Server()) s->DestroyAgent(id_);
    // Cleared even when the server is gone, so that a stale id is not used later.
    id_ = 0;
}

void NavMeshAgent::Push() {
    // Without an agent nothing is lost, since the fields already hold the new value.
    if (NavigationServer* s = Server()) s->SetAgentParams(id_, Params());
}

void NavMeshAgent::SetSpeed(float v) {
    speed_ = v;
    Push();
}
void NavMeshAgent::SetAcceleration(float v) {
    acceleration_ = v;
    Push();
}
void NavMeshAgent::SetAngularSpeed(float v) {
    angularSpeed_ = v;
    Push();
}
void NavMeshAgent::SetUpdateRotation(bool on) {
    updateRotation_ = on;
    Push();
}
void NavMeshAgent::SetStoppingDistance(float v) {
    stoppingDistance_ = v;
    Push();
}
void NavMeshAgent::SetRadius(float v) {
    radius_ = v;
    Push();
}
void NavMeshAgent::SetHeight(float v) {
    height_ = v;
    Push();
}
void NavMeshAgent::SetAvoidancePriority(int v) {
    avoidancePriority_ = v;
    Push();
}
void NavMeshAgent::SetObstacleAvoidanceType(ObstacleAvoidanceType t) {
    avoidance_ = t;
    Push();
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    NavigationServer* s = Server();
    // Unlike the settings, a target given without an agent is not remembered; the caller gets
    // false and must ask again.
    return s && s->SetDestination(id_, target);
}

Vector3 NavMeshAgent::destination() const {
    NavigationServer* s = Server();
    return s ? s->AgentDestination(id_) : node()->position();
}

void NavMeshAgent::ResetPath() {
    if (NavigationServer* s = Server()) s->ResetPath(id_);
}

void NavMeshAgent::SetStopped(bool stopped) {
    // Stored before the server check so that OnEnable can apply it later.
    stopped_ = stopped;
    if (NavigationServer* s = Server()) s->SetStopped(id_, stopped);
}

bool NavMeshAgent::Warp(Vector3 pos) {
    NavigationServer* s = Server();
    if (!s) {
        // Placed on the mesh when it is enabled again.
        node()->SetPosition(pos);
        // Here true means only that the node was moved; pos has not been checked against a mesh.
        return true;
    }
    if (s->Warp(id_, pos)) return true;
    Log::Warning("NavMeshAgent on \"" + GetName() + "\": no navmesh near " + pos.ToString() +
                 " to warp to");
    return false;
}

bool NavMeshAgent::isOnNavMesh() const {
    const NavigationServer* s = Server();
    return s && s->IsOnNavMesh(id_);
}
bool NavMeshAgent::hasPath() const {
    const NavigationServer* s = Server();
    return s && s->HasPath(id_);
}
bool NavMeshAgent::pathPending() const {
    const NavigationServer* s = Server();
    return s && s->PathPending(id_);
}
bool NavMeshAgent::pathPartial() const {
    const NavigationServer* s = Server();
    return s && s->PathPartial(id_);
}
float NavMeshAgent::remainingDistance() const {
    const NavigationServer* s = Server();
    // Having no agent also reads as 0, so an arrival test should check hasPath or isOnNavMesh too.
    return s ? s->RemainingDistance(id_) : 0.0f;
}
Vector3 NavMeshAgent::velocity() const {
    const NavigationServer* s = Server();
    return s ? s->AgentVelocity(id_) : Vector3{};
}

}  // namespace engine
