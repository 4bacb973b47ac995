#pragma once
// A piece of scenery in several variants: when it is created it hides every node of `list`,
// shows one of them at random and removes itself. An empty list leaves the scene as it is.
// Templates author it as {"type": "RandomSwitchGo", "list": ["PosterA", "PosterB"]}.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/NodeRef.h"

class RandomSwitchGo : public engine::Behaviour {
public:
    std::vector<engine::NodeRef> list;

    void Awake() override;

private:
    static const bool registered_;
};
