/*
 * Answers whether a node may be used or hit by combining the enabled groups on it and its
 * ancestors.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Node.h"

namespace engine::ui {

namespace {
template <class F>
void ForEachGroup(const Node* node, F&& f) {
    for (const Node* n = node; n; n = n->parent())
        for (CanvasGroup* g : n->GetComponents<CanvasGroup>())
            if (g->enabled()) f(*g);
}
}  // namespace

bool CanvasGroup::InteractableAt(const Node* node) {
    bool on = true;
    ForEachGroup(node, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

// Stops at the first blocking node. A null node gives true here, whereas RaycastsOn needs a real
// one.
bool CanvasGroup::RaycastsAt(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        if (!RaycastsOn(n)) return false;
    return true;
}

bool CanvasGroup::RaycastsOn(const Node* node) {
    for (const CanvasGroup* g : node->GetComponents<CanvasGroup>())
        if (g->enabled() && !g->blocksRaycasts) return false;
    return true;
}

}  // namespace engine::ui
