#pragma once
#include "engine/core/Behaviour.h"

// The title backdrop's students. At the first start it also brings up the persistent game root.
class ShowStudentManager : public engine::Behaviour {
public:
    // Progress of the title light fade; it runs while strictly between 0 and 1.
    float startTime = 0;

    void Start() override;
};
