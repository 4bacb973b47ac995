#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/NodeRef.h"

// The play screen's tablet button: a click raises or lowers the tablet unless it is already on
// its way, and lights the button up.
class Btn_Monitoring : public engine::Behaviour {
public:
    engine::NodeRef btnLock;

    void Awake() override;
};
