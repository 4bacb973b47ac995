/*
 * Places and turns an object through its engine node. Both LookAt overloads end in one rotation
 * about the vertical axis.
 */
#include "units/BaseMono.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

engine::Vector3 BaseMono::Pos() const { return node()->position(); }

void BaseMono::SetPos(engine::Vector3 p) { node()->SetPosition(p); }

engine::Vector3 BaseMono::Forward() const { return node()->forward(); }

engine::Vector3 BaseMono::CenterPos() const { return Pos() + engine::Vector3::up() * 2.0f; }

void BaseMono::LookAt(const BaseMono* other) {
    // A null target leaves the facing as it was.
    if (other) LookAt(other->Pos());
}

void BaseMono::LookAt(engine::Vector3 point) {
    const engine::Vector3 d = point - Pos();
    // Straight above or below there is no heading to take.
    if (d.x * d.x + d.z * d.z < 1e-12f) return;
    // With x first, yaw 0 faces +z; d = (1, 0, 0) gives 90 degrees.
    const float yaw = std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
    node()->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
}
