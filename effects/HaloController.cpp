/*
 * Moves a halo after its parent with a smoothed lag. Start records the offset, the yaw difference
 * and the tilt; LateUpdate eases from the last stored pose to a target built from them, or snaps
 * there after a jump, then stores the pose for the next frame.
 */
#include "effects/HaloController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

const bool HaloController::registered_ =
    engine::TypeRegistry::Component<HaloController>("HaloController")
        .Field("parent", &HaloController::parent)
        .Field("speed", &HaloController::speed)
        .Field("returnSpeed", &HaloController::returnSpeed)
        .Done();

using engine::Quaternion;
using engine::Vector3;

float HaloController::SignedYaw(float a) {
    // fmod keeps the sign of its input, hence the added turn: -190 becomes 170, and 350 becomes
    // -10.
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360;
    return a > 180 ? a - 360 : a;
}

engine::Node* HaloController::Parent() const { return parent ? parent.get() : fallback_; }

void HaloController::Start() {
    fallback_ = node()->parent();
    engine::Node* p = Parent();
    if (!p) return;
    dv = p->InverseTransformPoint(node()->position());
    // Parent yaw minus own yaw, so parentYaw - dy later gives the yaw the halo should have.
    dy = p->eulerAngles().y - node()->eulerAngles().y;
    rotate = node()->eulerAngles();
    lastParPos = p->position();
    lastSelfPos = node()->position();
    lastRotateY = p->eulerAngles().y;
}

void HaloController::LateUpdate() {
    engine::Node* p = Parent();
    if (!p) return;
    const Vector3 parentPos = p->position();
    const float parentYaw = p->eulerAngles().y;
    // Measured from the trailing point lastParPos, not the parent's last position; speed 3 jumps
    // beyond 6 units.
    const bool far = Vector3::Distance(lastParPos, parentPos) > 2 * speed;
    // A jump aims at where she is now, not where she was, or the halo would slide after her.
    if (far) lastParPos = parentPos;
    const Vector3 target =
        lastParPos + p->rotation() * dv + Vector3::up() * (0.1f * std::sin(engine::Time::time()));
    if (far) {
        node()->SetPosition(target);
        node()->SetRotation(Quaternion::Euler(rotate.x, parentYaw - dy, rotate.z));
    } else {
        // At returnSpeed 5 a 0.02 s frame covers a tenth of the way; the clamp stops a long frame
        // from overshooting.
        const float k = std::clamp(returnSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
        node()->SetPosition(Vector3::LerpUnclamped(lastSelfPos, target, k));
        // Takes the short way round: from 350 to a wanted 10 the raw -340 becomes 20, so k = 0.1
        // turns to 352.
        const float e = SignedYaw(parentYaw - dy - lastRotateY);
        node()->SetRotation(Quaternion::Euler(rotate.x, lastRotateY + k * e, rotate.z));
        lastParPos = Vector3::LerpUnclamped(lastParPos, parentPos, k);
    }
    lastSelfPos = node()->position();
    lastRotateY = node()->eulerAngles().y;
}
