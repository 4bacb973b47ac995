#include "effects/LookCamera.h"

#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"

const bool LookCamera::registered_ =
    engine::TypeRegistry::Component<LookCamera>("LookCamera").Done();

void LookCamera::Update() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    // A quad shows its front on its -z side, so the node looks away along the line of sight.
    const engine::Vector3 at = node()->position();
    node()->LookAt(at + (at - cam->node()->position()));
}
