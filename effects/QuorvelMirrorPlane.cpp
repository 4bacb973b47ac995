/*
 * Builds an off-centre projection and view that make the mirror rectangle fill the camera's
 * picture. LateUpdate works through shared fields in a fixed order: corners, a flip if the eye is
 * behind, unit axes and the distance d, then the near plane and the matrices. Later steps read
 * what earlier ones left, so they cannot be reordered.
 */
#include "effects/QuorvelMirrorPlane.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Node.h"
#include "engine/core/Reflection.h"

using engine::Vector3;

const bool QuorvelMirrorPlane::registered_ =
    engine::TypeRegistry::Component<QuorvelMirrorPlane>("QuorvelMirrorPlane")
        .Field("mirrorPlane", &QuorvelMirrorPlane::mirrorPlane)
        .Field("size", &QuorvelMirrorPlane::size)
        .Field("estimateViewFrustum", &QuorvelMirrorPlane::estimateViewFrustum)
        .Field("setNearClipPlane", &QuorvelMirrorPlane::setNearClipPlane)
        .Field("nearClipDistanceOffset", &QuorvelMirrorPlane::nearClipDistanceOffset)
        .Done();

void QuorvelMirrorPlane::Start() { mirrorCamera_ = node()->GetComponent<engine::Camera>(); }

// Runs after the movers have placed the camera for this frame.
void QuorvelMirrorPlane::LateUpdate() {
    engine::Camera* cam = mirrorCamera_.Get();
    if (!mirrorPlane || !cam) return;
    Corners();
    n = cam->nearClipPlane();
    f = cam->farClipPlane();
    FlipIfBehind();
    Frame();
    if (setNearClipPlane) {
        // d is the eye's distance to the glass plane, so 2 with the default offset gives 1.99,
        // just in front of it. Matrices uses n, so this comes first.
        n = d + nearClipDistanceOffset;
        cam->SetNearClipPlane(n);
    }
    Matrices();
    // Our cameras look down +z, the projection below down -z: one z flip on each matrix cancels
    // in their product, so the picture is the same and view depth stays positive ahead.
    const glm::mat4 flipZ = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));
    cam->SetCustomMatrices(p * flipZ, flipZ * rm * tm);
    if (estimateViewFrustum) EstimateView();
}

void QuorvelMirrorPlane::Corners() {
    pa = mirrorPlane->TransformPoint({-size.x, 0, -size.y});
    pb = mirrorPlane->TransformPoint({size.x, 0, -size.y});
    pc = mirrorPlane->TransformPoint({-size.x, 0, size.y});
    pe = node()->position();
    va = pa - pe;
    vb = pb - pe;
    vc = pc - pe;
    vr = pb - pa;
    vu = pc - pa;
}

void QuorvelMirrorPlane::FlipIfBehind() {
    // The triple product is positive with the eye on the plane's local +y side and negative behind
    // it.
    if (Vector3::Dot(va, Vector3::Cross(vb, vc)) >= 0) return;
    const Vector3 oldVr = vr, oldVu = vu;
    vu = vu * -1.0f;
    // Swaps the two ends of vu, so pa and pc trade places while vr keeps its direction. pb and pc
    // are derived from the new pa, which is therefore set first.
    pa = pc;
    pb = pa + oldVr;
    pc = pa - oldVu;
    va = pa - pe;
    vb = pb - pe;
    vc = pc - pe;
}

void QuorvelMirrorPlane::Frame() {
    vr = vr.normalized();
    vu = vu.normalized();
    // Negated so that vn points from the glass towards the eye, which makes d positive.
    vn = (Vector3::Cross(vr, vu) * -1.0f).normalized();
    d = -Vector3::Dot(va, vn);
}

void QuorvelMirrorPlane::Matrices() {
    // Similar triangles scale the edges from the glass to the near plane: an edge at -0.5 with d 2
    // and n 1.99 gives -0.4975.
    l = Vector3::Dot(vr, va) * n / d;
    r = Vector3::Dot(vr, vb) * n / d;
    b = Vector3::Dot(vu, va) * n / d;
    t = Vector3::Dot(vu, vc) * n / d;
    p = glm::frustum(l, r, b, t, n, f);
    rm = glm::mat4(1);
    const Vector3 rows[] = {vr, vu, vn};
    for (int i = 0; i < 3; ++i) {
        rm[0][i] = rows[i].x;
        rm[1][i] = rows[i].y;
        rm[2][i] = rows[i].z;
    }
    tm = glm::translate(glm::mat4(1), glm::vec3(-pe.x, -pe.y, -pe.z));
}

void QuorvelMirrorPlane::EstimateView() {
    const Vector3 centre = (pb + pc) * 0.5f;
    q = engine::Quaternion::LookRotation(centre - pe, vu);
    node()->SetRotation(q);
    // Width plus height over the distance to corner pa gives a rough angle: 1 + 1.6 at 2.6 is 45
    // degrees, and an aspect of 0.5 widens it to 90.
    const float span = (pb - pa).magnitude() + (pc - pa).magnitude();
    float fov = std::atan(span / va.magnitude()) * 180.0f / static_cast<float>(M_PI);
    const float aspect = mirrorCamera_->aspect();
    if (aspect < 1) fov /= aspect;
    mirrorCamera_->SetFieldOfView(fov);
}
