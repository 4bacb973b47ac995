/*
 * Places the mirror's camera at the main camera's mirror image each frame, leaving its rotation
 * alone.
 */
#include "effects/QuorvelMirror.h"

#include "engine/core/Node.h"
#include "engine/core/Reflection.h"

const bool QuorvelMirror::registered_ =
    engine::TypeRegistry::Component<QuorvelMirror>("QuorvelMirror")
        .Field("mirrorPlane", &QuorvelMirror::mirrorPlane)
        .Field("mirrorCamera", &QuorvelMirror::mirrorCamera)
        .Done();

void QuorvelMirror::Start() { mainCamera_ = engine::Camera::main(); }

// In Update, so the mirror camera's own projection (LateUpdate) sees this frame's place.
void QuorvelMirror::Update() {
    engine::Camera* main = mainCamera_.Get();
    if (!mirrorPlane || !mirrorCamera || !main) return;
    // The mirror's local y is its normal, so a camera at local (1, 2, 3) is reflected to (1, -2,
    // 3).
    engine::Vector3 local = mirrorPlane->InverseTransformPoint(main->node()->position());
    local.y = -local.y;
    mirrorCamera->SetPosition(mirrorPlane->TransformPoint(local));
}
