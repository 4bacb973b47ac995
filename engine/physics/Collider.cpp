/*
 * Ties a shape to its node and to the physics world. Public queries take a world point into the
 * frame built by CurrentFrame, ask the derived class's Local methods, and turn the answer back.
 * The scale is not undone on the way in, because derived shapes scale their own dimensions.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/physics/ColliderBody.h"
#include "engine/physics/Physics.h"

namespace engine {

Collider::Collider() : body_(std::make_unique<Body>()) {}

// Removal happens here as well as in OnDisable, so Physics is told even if the collider was never
// disabled. body_ still exists at this point.
Collider::~Collider() { Physics::Remove(this); }

void Collider::OnEnable() { Physics::Add(this); }

void Collider::OnDisable() { Physics::Remove(this); }

// Default acts as unset, so a child cannot use it to opt out of an ancestor's layer.
int Collider::EffectiveLayer() const {
    for (const Node* n = node(); n; n = n->parent())
        if (n->layer() != Layers::Default) return n->layer();
    return Layers::Default;
}

Collider::Frame Collider::CurrentFrame() const {
    const Node* n = node();
    const Vector3 s = n->lossyScale();
    Frame f;
    f.rotation = n->rotation();
    f.scale = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    // The offset uses the signed scale, the dimensions the absolute one: at scale -2, a centre of
    // 1 lands at -2 while sizes double.
    f.origin = n->position() + f.rotation * Vector3::Scale(s, LocalCenter());
    return f;
}

Vector3 Collider::ClosestPoint(Vector3 point) const {
    const Frame f = CurrentFrame();
    const Vector3 local = Quaternion::Inverse(f.rotation) * (point - f.origin);
    const Vector3 c = LocalClosestPoint(local, f.scale);
    // Inside a convex shape the point is its own closest point; keep it exact.
    if (Convex() && (c - local).sqrMagnitude() == 0) return point;
    return f.origin + f.rotation * c;
}

// A point on the surface counts as inside, since its distance is zero too.
bool Collider::Contains(Vector3 point) const {
    if (!Convex()) return false;
    const Frame f = CurrentFrame();
    const Vector3 local = Quaternion::Inverse(f.rotation) * (point - f.origin);
    return (LocalClosestPoint(local, f.scale) - local).sqrMagnitude() == 0;
}

Vector3 Collider::WorldCenter() const { return CurrentFrame().origin; }

void Collider::AppendWorldTriangles(std::vector<Vector3>& vertices,
                                    std::vector<int>& indices) const {
    const Frame f = CurrentFrame();
    std::vector<Vector3> local;
    std::vector<int> tris;
    LocalTriangles(f.scale, local, tris);
    // Indices are shifted past what the caller already has: with 8 vertices present, local index 2
    // becomes 10.
    const int base = static_cast<int>(vertices.size());
    for (const Vector3& v : local) vertices.push_back(f.origin + f.rotation * v);
    for (int i : tris) indices.push_back(base + i);
}

void Collider::BoxTriangles(Vector3 h, std::vector<Vector3>& vertices, std::vector<int>& indices) {
    const int base = static_cast<int>(vertices.size());
    // Bits 0, 1 and 2 of i pick the positive side in x, y and z, so corner 5 is (h.x, -h.y, h.z).
    // The face table depends on this numbering and on its winding.
    for (int i = 0; i < 8; ++i)
        vertices.push_back({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    static const int kFaces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                   2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    for (int i : kFaces) indices.push_back(base + i);
}

}  // namespace engine

namespace engine {

// Needs d of unit length, as the quadratic leaves out its square. From (-3, 0, 0) along +x at a
// unit sphere on the origin, b = -3, k = 8 and disc = 1, so the hit is at 2.
bool Collider::RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float maxT, float& t,
                         Vector3& normal) {
    const Vector3 oc = o - c;
    const float b = Vector3::Dot(oc, d), k = oc.sqrMagnitude() - r * r;
    if (k <= 0 || b > 0) return false;  // inside, or pointing away
    const float disc = b * b - k;
    if (disc < 0) return false;
    const float hitT = -b - std::sqrt(disc);
    if (hitT > maxT) return false;
    t = hitT;
    normal = (oc + d * hitT) / r;
    return true;
}

}  // namespace engine
