#pragma once
// The halo above a student's head: after the frame's updates it trails its `parent` (the head;
// by default the node it hangs under when it starts) with a lag, turns after it, bobs gently and
// jumps with her when she is suddenly far away (a teleport) instead of sliding across the map.
// Templates author it as {"type": "HaloController", "parent": "", "speed": 3, "returnSpeed": 5}.
#include "engine/core/Behaviour.h"
#include "engine/core/NodeRef.h"
#include "engine/math/Vector3.h"

class HaloController : public engine::Behaviour {
public:
    engine::NodeRef parent;
    float speed = 3;        // 速度: twice this is how far behind it may fall before it jumps
    float returnSpeed = 5;  // 回正速度: the share of the way it catches up per second
    engine::Vector3 dv, lastParPos, lastSelfPos, rotate;
    float lastRotateY = 0, dy = 0;

    void Start() override;
    void LateUpdate() override;
    // a brought into (-180, 180].
    static float SignedYaw(float a);

private:
    engine::Node* Parent() const;
    engine::Node* fallback_ = nullptr;
    static const bool registered_;
};
