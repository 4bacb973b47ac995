#pragma once
// A sprite that always faces the view: every frame its node turns its front (a quad's -z side)
// to the main camera. Without a main camera it keeps its last facing. Templates author it as
// {"type": "LookCamera"}.
#include "engine/core/Behaviour.h"

class LookCamera : public engine::Behaviour {
public:
    void Update() override;

private:
    static const bool registered_;
};
