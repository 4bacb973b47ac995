/*
 * Drives a camera that draws into its own texture and then reworks the picture. Awake resolves the
 * material name, OnEnable sizes the target and registers a render listener, LateUpdate requests a
 * draw, and the listener blits the finished picture through the material. A non-zero listener_
 * marks the component as running: if OnEnable gives up early it stays 0 and LateUpdate does
 * nothing.
 */
#include "effects/DepthCamera.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Reflection.h"

const bool DepthCamera::registered_ = engine::TypeRegistry::Component<DepthCamera>("DepthCamera")
                                          .Field("mat", &DepthCamera::matName_)
                                          .Field("width", &DepthCamera::width)
                                          .Field("height", &DepthCamera::height)
                                          .Done();

void DepthCamera::Awake() {
    engine::RenderServer* s = engine::RenderServer::Current();
    // A material given through SetMat before Awake wins over the authored name.
    if (!s || matName_.empty() || mat_) return;
    mat_ = s->NamedMaterial(matName_, "Screen/DepthView");
    const engine::Material* m = s->GetMaterial(mat_);
    if (!m || !m->Shader()->screenPass) {
        engine::Log::Error(node()->Path() + ": DepthCamera mat \"" + matName_ +
                           "\" is not a screen material");
        mat_ = 0;
    }
}

void DepthCamera::OnEnable() {
    engine::RenderServer* s = engine::RenderServer::Current();
    cam_ = node()->GetComponent<engine::Camera>();
    if (!s || !cam_) {
        if (!cam_) engine::Log::Error(node()->Path() + ": DepthCamera needs a Camera on its node");
        return;
    }
    if (width <= 0 || height <= 0) {
        engine::Log::Error(node()->Path() + ": DepthCamera size must be above 0, not " +
                           std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    cam_->SetTargetSize(width, height);
    x_ = cam_->targetTexture();
    if (!listener_)
        listener_ = s->AddCameraRenderedListener([this](std::uint32_t c) { CameraRendered(c); });
}

void DepthCamera::OnDisable() { Stop(); }
void DepthCamera::OnDestroy() { Stop(); }

void DepthCamera::Stop() {
    // The listener captures this, so it must be removed before the object dies. The destructor
    // calls Stop as well; zeroing the id makes a repeated call do nothing.
    if (engine::RenderServer* s = engine::RenderServer::Current(); s && listener_)
        s->RemoveCameraRenderedListener(listener_);
    listener_ = 0;
}

// Texture cameras draw when asked: ask every frame, as a camera with a target does.
void DepthCamera::LateUpdate() {
    if (listener_ && cam_) cam_->Render();
}

void DepthCamera::CameraRendered(std::uint32_t camera) {
    engine::RenderServer* s = engine::RenderServer::Current();
    // Other cameras' draws are dropped here by id; with mat_ at 0 the picture stays as drawn.
    if (!s || !cam_ || camera != cam_->id() || !mat_) return;
    s->Blit(camera, camera, mat_);
    s->Blit(camera, 0, mat_);
}
