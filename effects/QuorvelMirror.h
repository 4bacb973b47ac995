#pragma once
// Keeps the mirror's camera where the main camera's reflection would stand: every frame the main
// camera's position, taken into the mirror's local space with its height above the glass
// negated. Needs `mirrorPlane` and `mirrorCamera` (the node of the mirror's camera); the main
// camera is the one drawing the screen when it starts. Authored as
//   {"type": "QuorvelMirror", "mirrorPlane": "Glass", "mirrorCamera": "Glass/Eye"}
#include "engine/core/Behaviour.h"
#include "engine/core/NodeRef.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

class QuorvelMirror : public engine::Behaviour {
public:
    engine::NodeRef mirrorPlane;
    engine::NodeRef mirrorCamera;
    engine::Camera* mainCamera() const { return mainCamera_.Get(); }

    void Start() override;
    void Update() override;

private:
    engine::Handle<engine::Camera> mainCamera_;
    static const bool registered_;
};
