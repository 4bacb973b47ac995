#include "effects/LookCamera.h"

#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"

const bool LookCamera::registered_ =
    engine::TypeRegistry::Component<LookCamera>("LookCamera").Done();

void LookCamera::Update() {
    if (engine::Camera* cam = engine::Camera::main()) node()->LookAt(cam->node()->position());
}
