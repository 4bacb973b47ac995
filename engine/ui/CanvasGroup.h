#pragma once
// Fades, disables and hides from pointers a whole subtree at once (window fades use it).
#include "engine/core/Component.h"

namespace engine {
class Node;
}

namespace engine::ui {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Products over the live groups on `node` and above it.
    static bool InteractableAt(const Node* node);
    static bool RaycastsAt(const Node* node);
    // The same for the groups on `node` alone, for walks that already passed its parents.
    static bool RaycastsOn(const Node* node);
};

}  // namespace engine::ui
