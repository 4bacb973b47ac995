/*
 * Keeps a camera's settings in component fields and copies them into a CameraDesc record that the
 * current RenderServer holds under id_. Awake creates the record disabled, Show switches it on or
 * off, and the setters change the field first and then the record. A setting made before the
 * record exists is therefore picked up when Awake runs. Custom matrices have no field of their
 * own, so they live in the record alone.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

const bool Camera::registered_ = TypeRegistry::Component<Camera>("Camera")
                                     .Field("fieldOfView", &Camera::fieldOfView_)
                                     .Field("nearClipPlane", &Camera::near_)
                                     .Field("farClipPlane", &Camera::far_)
                                     .Field("targetWidth", &Camera::targetWidth_)
                                     .Field("targetHeight", &Camera::targetHeight_)
                                     .Field("antiAliasing", &Camera::antiAliasing_)
                                     .Field("backgroundColor", &Camera::background_)
                                     .Done();

Camera* Camera::main() {
    RenderServer* s = RenderServer::Current();
    if (!s) return nullptr;
    Camera* found = nullptr;
    // The server knows cameras by id, so the live components are searched for the owner. The
    // result stays null when none of them has the main camera's id.
    ForEachLive([&](Camera* c) {
        if (c->id_ == s->MainCamera()) found = c;
    });
    return found;
}

void Camera::Awake() {
    RenderServer* s = RenderServer::Current();
    if (!s) return;
    SceneRenderer::EnsureHook();
    CameraDesc d;
    d.enabled = false;
    d.targetWidth = std::max(targetWidth_, 0);
    d.targetHeight = std::max(targetHeight_, 0);
    id_ = s->CreateCamera(d);
    // Push fills in the lens, colour and pose but not the target size, which is why the size goes
    // into the descriptor above.
    Push();
}

void Camera::Push() {
    CameraDesc* d = record();
    if (!d) return;
    d->fieldOfView = fieldOfView_;
    d->nearClip = near_;
    d->farClip = far_;
    d->antiAliasing = antiAliasing_;
    d->clearColor = background_;
    d->pose = SceneRenderer::WorldPose(node());
}

void Camera::Show(bool shown) {
    RenderServer* s = RenderServer::Current();
    if (CameraDesc* d = s ? s->GetCamera(id_) : nullptr) {
        d->enabled = shown;
        // A main camera id of 0 means none is chosen yet, so the first screen camera shown takes
        // the place and later ones leave it alone.
        if (shown && s->MainCamera() == 0 && d->targetWidth == 0) s->SetMainCamera(id_);
    }
}

void Camera::SetFieldOfView(float degrees) {
    fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f);
    Push();
}

void Camera::SetNearClipPlane(float d) {
    near_ = std::max(d, 0.001f);
    Push();
}

void Camera::SetFarClipPlane(float d) {
    // Far stays at least 0.001 beyond near: with near at 0.2, asking for 0.1 gives 0.201.
    far_ = std::max(d, near_ + 0.001f);
    Push();
}

void Camera::SetAntiAliasing(int level) {
    antiAliasing_ = std::clamp(level, 0, 2);
    Push();
}

float Camera::aspect() const {
    int w = targetWidth_, h = targetHeight_;
    // One missing side is enough to fall back to the screen. A height of 0, or no server, gives 1
    // instead of a division by zero.
    if (w <= 0 || h <= 0) {
        const RenderServer* s = RenderServer::Current();
        w = s ? s->ScreenWidth() : 0;
        h = s ? s->ScreenHeight() : 0;
    }
    return h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

void Camera::SetTargetSize(int width, int height) {
    targetWidth_ = std::max(width, 0);
    targetHeight_ = std::max(height, 0);
    if (CameraDesc* d = record()) {
        d->targetWidth = targetWidth_;
        d->targetHeight = targetHeight_;
    }
}

void Camera::SetCustomMatrices(const glm::mat4& projection, const glm::mat4& worldToCamera) {
    if (CameraDesc* d = record()) {
        d->customProjection = projection;
        d->customWorldToCamera = worldToCamera;
    }
}

void Camera::ResetMatrices() {
    if (CameraDesc* d = record()) {
        d->customProjection.reset();
        d->customWorldToCamera.reset();
    }
}

glm::mat4 Camera::projectionMatrix() const {
    RenderServer* s = RenderServer::Current();
    return s ? s->ProjectionMatrix(id_) : glm::mat4(1);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    RenderServer* s = RenderServer::Current();
    return s ? s->WorldToCameraMatrix(id_) : glm::mat4(1);
}

void Camera::MakeMain() {
    if (RenderServer* s = RenderServer::Current(); s && id_) s->SetMainCamera(id_);
}

void Camera::Render() {
    if (!isActiveAndEnabled()) return;
    Push();  // the node may have moved since the last sync
    if (RenderServer* s = RenderServer::Current()) s->RequestRender(id_);
}

RenderId Camera::targetTexture() const {
    RenderServer* s = RenderServer::Current();
    return s ? s->CameraTexture(id_) : 0;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    RenderServer* s = RenderServer::Current();
    Vector3 out;
    if (s) {
        // Push writes the server's record and none of the component's fields. It is needed here so
        // that the point is projected from where the node is now.
        const_cast<Camera*>(this)->Push();
        s->WorldToScreen(id_, world, out);
    }
    return out;
}

void Camera::SyncAll() {
    ForEachLive([](Camera* c) { c->Push(); });
}

}  // namespace engine
