#pragma once
// Turns the camera on its node into a depth camera: while enabled the camera draws every frame into
// a texture of width x height whose 24-bit depth samples like a texture, and after it has drawn,
// its picture goes through `mat` (a screen material, which reads that depth) into the texture and
// onto the screen. Templates author it as
//   {"type": "DepthCamera", "mat": "DepthView", "width": 512, "height": 512}
// where a material name not made yet becomes a "Screen/DepthView" material.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

class DepthCamera : public engine::Behaviour {
public:
    int width = 512, height = 512;

    engine::Camera* cam() const { return cam_.Get(); }
    // The texture the camera draws into (its render target); 0 until enabled.
    std::uint32_t x() const { return x_; }
    std::uint32_t mat() const { return mat_; }
    // A screen material id; 0 leaves the camera's picture alone.
    void SetMat(std::uint32_t material) { mat_ = material; }

    ~DepthCamera() override { Stop(); }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void Stop();
    void CameraRendered(std::uint32_t camera);
    std::string matName_;
    std::uint32_t mat_ = 0, x_ = 0, listener_ = 0;
    engine::Handle<engine::Camera> cam_;
    static const bool registered_;
};
