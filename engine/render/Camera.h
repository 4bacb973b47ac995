#pragma once
// A view from its node. A camera without a target size draws the screen (the first such camera is
// the main one); with a target size it draws into its own texture, only when Render() asks, in
// the same frame, before the overlay shows it. Templates author it as
//   {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.2, "farClipPlane": 200,
//    "targetWidth": 0, "targetHeight": 0, "antiAliasing": 0, "backgroundColor": [0, 0, 0, 1]}
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderComponent.h"

namespace engine {

class Camera
    : public RenderComponent<Camera, &RenderServer::DestroyCamera, &RenderServer::GetCamera> {
public:
    // The camera drawing the screen, or null.
    static Camera* main();

    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float d);
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float d);
    // 0 none, 1 low, 2 high.
    int antiAliasing() const { return antiAliasing_; }
    void SetAntiAliasing(int level);
    // A size above 0 makes this a texture camera (the tablet's); 0 x 0 draws the screen again.
    void SetTargetSize(int width, int height);
    // Width over height of what it draws: its target, else the screen.
    float aspect() const;
    // Matrices worked out by the caller (a planar mirror): used as they are until reset.
    void SetCustomMatrices(const glm::mat4& projection, const glm::mat4& worldToCamera);
    void ResetMatrices();
    // The matrices the camera draws with.
    glm::mat4 projectionMatrix() const;
    glm::mat4 worldToCameraMatrix() const;
    // Makes this the camera that draws the screen.
    void MakeMain();

    // Draw into the target texture this frame (texture cameras only).
    void Render();
    // The texture id of the camera's picture for the overlay; 0 for a screen camera.
    RenderId targetTexture() const;
    // Window pixels (x right, y up from the bottom-left) and depth in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;

    void Awake() override;
    static void SyncAll();

private:
    void Show(bool shown) override;
    void Push();
    float fieldOfView_ = 60, near_ = 0.2f, far_ = 200;
    int targetWidth_ = 0, targetHeight_ = 0, antiAliasing_ = 0;
    Color background_ = Color::black();
    static const bool registered_;
};

}  // namespace engine
