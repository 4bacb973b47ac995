#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/nav/NavigationServer.h"

namespace engine {

namespace {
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

NavMeshAgent::~NavMeshAgent() { NavigationServer::Get().DestroyAgent(id_); }

void NavMeshAgent::OnEnable() {
    NavigationServer& s = NavigationServer::Get();
    s.EnsureFrameHook();
    id_ = s.CreateAgent(node()->position(), Params(), node(), stopped_);
}

void NavMeshAgent::OnDisable() {
    NavigationServer::Get().DestroyAgent(id_);
    id_ = 0;
}

void NavMeshAgent::Push() {
    if (id_) NavigationServer::Get().SetAgentParams(id_, Params());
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
    return id_ && NavigationServer::Get().SetDestination(id_, target);
}

Vector3 NavMeshAgent::destination() const {
    return id_ ? NavigationServer::Get().AgentDestination(id_) : node()->position();
}

void NavMeshAgent::ResetPath() {
    if (id_) NavigationServer::Get().ResetPath(id_);
}

void NavMeshAgent::SetStopped(bool stopped) {
    stopped_ = stopped;
    if (id_) NavigationServer::Get().SetStopped(id_, stopped);
}

bool NavMeshAgent::Warp(Vector3 pos) {
    if (!id_) {
        // Placed on the mesh when it is enabled again.
        node()->SetPosition(pos);
        return true;
    }
    if (NavigationServer::Get().Warp(id_, pos)) return true;
    Log::Warning("NavMeshAgent on \"" + GetName() + "\": no navmesh near " + pos.ToString() +
                 " to warp to");
    return false;
}

bool NavMeshAgent::isOnNavMesh() const { return id_ && NavigationServer::Get().IsOnNavMesh(id_); }
bool NavMeshAgent::hasPath() const { return id_ && NavigationServer::Get().HasPath(id_); }
bool NavMeshAgent::pathPending() const { return id_ && NavigationServer::Get().PathPending(id_); }
bool NavMeshAgent::pathPartial() const { return id_ && NavigationServer::Get().PathPartial(id_); }
float NavMeshAgent::remainingDistance() const {
    return id_ ? NavigationServer::Get().RemainingDistance(id_) : 0.0f;
}
Vector3 NavMeshAgent::velocity() const {
    return id_ ? NavigationServer::Get().AgentVelocity(id_) : Vector3{};
}

}  // namespace engine
