#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/physics/ColliderBody.h"

namespace engine {

namespace {

// Longest ray handed to the broadphase; the maps are far smaller.
constexpr float kMaxRayLength = 10000.0f;

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

struct World {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<Collider*> colliders;
    bool stale = true;
    bool hooked = false;

    // Never destroyed: colliders torn down during exit still reach it.
    static World& Get() {
        static World* w = new World;
        return *w;
    }
};

}  // namespace

// Reads a collider's pose and shape numbers from its node, rebuilding the shape when they changed.
// Most of the building never moves: a collider whose node pose and numbers are as last read is
// left alone, which also leaves the broadphase tree as it was.
void Physics::Sync(Collider& c) {
    Collider::Body& b = *c.body_;
    // Kept between calls: every collider is synced up to twice a frame.
    static std::vector<float> numbers;
    numbers.clear();
    c.ShapeKey(numbers);
    const Vector3 centre = c.LocalCenter();
    numbers.push_back(centre.x);
    numbers.push_back(centre.y);
    numbers.push_back(centre.z);
    const std::uint64_t version = c.node()->transformVersion();
    if (b.shape && version == b.version && numbers == b.numbers) return;
    b.frame = c.CurrentFrame();
    // Read after the pose: reading cleans the node, and only a later move bumps its version.
    b.version = c.node()->transformVersion();
    b.numbers = numbers;
    static std::vector<float> key;
    key.assign(numbers.begin(), numbers.end() - 3);
    key.insert(key.end(), {b.frame.scale.x, b.frame.scale.y, b.frame.scale.z});
    if (!b.shape || key != b.key) {
        b.shape = c.MakeShape(b.frame.scale);
        b.object.setCollisionShape(b.shape.get());
        b.key = key;
    }
    btTransform t;
    t.setOrigin(ToBt(b.frame.origin));
    t.setRotation(btQuaternion(b.frame.rotation.x, b.frame.rotation.y, b.frame.rotation.z,
                               b.frame.rotation.w));
    b.object.setWorldTransform(t);
    if (b.inWorld) World::Get().world.updateSingleAabb(&b.object);
}

void Physics::Add(Collider* c) {
    World& w = World::Get();
    if (!w.hooked) {
        w.hooked = true;
        Runtime::Get().AddHook(FramePhase::BeginFrame, [] { World::Get().stale = true; });
        // After agent movement, which runs at order 0 of the same phase.
        Runtime::Get().AddHook(
            FramePhase::AfterUpdate, [] { World::Get().stale = true; }, 100);
    }
    Collider::Body& b = *c->body_;
    if (b.inWorld) return;
    b.object.setUserPointer(c);
    Sync(*c);
    w.world.addCollisionObject(&b.object);
    b.inWorld = true;
    w.colliders.push_back(c);
    // A new collider is usually sized right after it is added; read it again before the next query.
    w.stale = true;
}

void Physics::Remove(Collider* c) {
    World& w = World::Get();
    Collider::Body& b = *c->body_;
    if (!b.inWorld) return;
    w.world.removeCollisionObject(&b.object);
    b.inWorld = false;
    w.colliders.erase(std::find(w.colliders.begin(), w.colliders.end(), c));
}

void Physics::SyncTransforms() {
    World& w = World::Get();
    for (Collider* c : w.colliders) Sync(*c);
    w.stale = false;
}

int Physics::ColliderCount() { return static_cast<int>(World::Get().colliders.size()); }

// Primitive shapes are tested exactly, in their own frame, right here: Bullet's general convex
// cast costs several times more. Meshes go on to Bullet's triangle test.
struct Physics::RayFilter : btCollisionWorld::ClosestRayResultCallback {
    RayFilter(const btVector3& from, const btVector3& to, Vector3 origin, Vector3 dir, float length,
              unsigned mask, const Node* ignore)
        : ClosestRayResultCallback(from, to),
          origin(origin),
          dir(dir),
          length(length),
          mask(mask),
          ignore(ignore) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* c = static_cast<const Collider*>(obj->getUserPointer());
        // Destroyed this frame but not yet torn down: already gone as far as queries go.
        if (!c->isActiveAndEnabled()) return false;
        if (!(mask & (1u << c->EffectiveLayer()))) return false;
        if (ignore && c->node()->IsChildOf(ignore)) return false;
        if (!c->Convex()) return true;
        const Collider::Frame& f = c->body_->frame;
        const Quaternion inv = Quaternion::Inverse(f.rotation);
        float t;
        Vector3 n;
        if (c->LocalRaycast(inv * (origin - f.origin), inv * dir, length * m_closestHitFraction,
                            f.scale, t, n)) {
            // The broadphase hands us a const callback; the closest hit is still ours to keep.
            auto* self = const_cast<RayFilter*>(this);
            self->m_closestHitFraction = t / length;
            self->m_collisionObject = obj;
            self->m_hitNormalWorld = ToBt(f.rotation * n);
        }
        return false;
    }

    Vector3 origin, dir;
    float length;
    unsigned mask;
    const Node* ignore;
};

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, unsigned layerMask,
                      RaycastHit& hit, const Node* ignore) {
    hit = RaycastHit{};
    const Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
    const float length = std::min(maxDistance, kMaxRayLength);
    World& w = World::Get();
    if (w.stale) SyncTransforms();
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayFilter cb(from, to, origin, dir, length, layerMask, ignore);
    w.world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    auto* c = static_cast<Collider*>(const_cast<void*>(cb.m_collisionObject->getUserPointer()));
    hit.collider = c;
    hit.node = c->node();
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(cb.m_hitNormalWorld).normalized();
    return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, unsigned layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, maxDistance, layerMask, hit);
}

Vector3 Physics::ClosestPoint(const Collider& collider, Vector3 point) {
    return collider.ClosestPoint(point);
}

}  // namespace engine
