#pragma once
// The close-up of a kill: the camera is pulled in front of the figure's face until it fills the
// view, and the figure takes the scare pose. Blur and the light fade belong to whoever runs the kill.
#include "engine/render/RenderServer.h"

namespace engine {
class Node;
}  // namespace engine

class JumpScareShot {
public:
    // Where the camera must be to fill the view with the face of `figure` (a FigureLook root).
    static engine::Pose FacePose(const engine::Node* figure, float distance = 0.3f);
    // Moves `camera` from where it was at t = 0 towards the face, arriving by t = 0.15 s, and keeps
    // the figure in the "Jump" pose. Call every frame of the scare with the time since it began.
    static void Frame(engine::Node* camera, engine::Node* figure, engine::Pose start, float t);
};
