#pragma once
// The mirror's camera: every frame it treats the mirror as an off-axis screen seen from the
// camera's position and gives the camera the matching projection and view, so the picture it
// draws fits the mirror exactly from wherever it stands, even from behind (the screen is then
// turned over). It does nothing without `mirrorPlane` or a camera on its node. Authored as
//   {"type": "QuorvelMirrorPlane", "mirrorPlane": "Glass", "size": [0.5, 0.8]}
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/NodeRef.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

class QuorvelMirrorPlane : public engine::Behaviour {
public:
    engine::NodeRef mirrorPlane;
    engine::Vector2 size{1, 1};  // half extents along the mirror's local x and z
    bool estimateViewFrustum = true;
    bool setNearClipPlane = true;
    float nearClipDistanceOffset = -0.01f;

    // The working values of the last frame.
    engine::Vector3 pa, pb, pc, pe, va, vb, vc, vr, vu, vn;
    float l = 0, r = 0, b = 0, t = 0, d = 0, n = 0, f = 0;
    glm::mat4 p{1}, rm{1}, tm{1};
    engine::Quaternion q;

    engine::Camera* mirrorCamera() const { return mirrorCamera_.Get(); }

    void Start() override;
    void LateUpdate() override;

private:
    void Corners();
    void FlipIfBehind();
    void Frame();
    void Matrices();
    void EstimateView();
    engine::Handle<engine::Camera> mirrorCamera_;
    static const bool registered_;
};
