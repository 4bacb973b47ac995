/*
 * Chooses one node of a list at random on waking, then destroys its own component.
 */
#include "effects/RandomSwitchGo.h"

#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "framework/Tool.h"

const bool RandomSwitchGo::registered_ =
    engine::TypeRegistry::Component<RandomSwitchGo>("RandomSwitchGo")
        .Field("list", &RandomSwitchGo::list)
        .Done();

void RandomSwitchGo::Awake() {
    if (!list.empty()) {
        // Hiding all before showing one makes the result independent of which nodes were authored
        // active; empty references are skipped.
        for (engine::NodeRef& n : list)
            if (n) n->SetActive(false);
        engine::NodeRef& chosen = list[Tool::RandomInt(0, static_cast<int>(list.size()))];
        if (chosen) chosen->SetActive(true);
    }
    engine::Object::Destroy(this);
}
