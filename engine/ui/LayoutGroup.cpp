/*
 * Lays out groups and size fitters in a walk from the root down: each node first runs its own
 * fitters, then its groups, and only then are its children visited. Constructors and destructors
 * report through Track to one shared list, which lets RebuildAll skip a tree with no active layout
 * component. Measuring runs the other way, since PreferredSizeOf may ask a nested group, which
 * asks its own children. Place is how a measured size and position reach a child's rect transform.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

void LayoutGroup::Rebuild() { RebuildAll(node()); }

namespace {
// Never freed: components may still be destroyed while statics are torn down at exit.
std::vector<Component*>& Tracked() {
    static auto* tracked = new std::vector<Component*>;
    return *tracked;
}

bool AnyActiveBelow(const Node* root) {
    // Climbs from each tracked component towards the root, so the cost follows the number of
    // layout components and their depth, not the size of the tree.
    for (const Component* c : Tracked()) {
        const Node* n = c->node();
        if (!c->alive() || !n || !n->alive() || !n->activeInHierarchy()) continue;
        for (; n; n = n->parent())
            if (n == root) return true;
    }
    return false;
}
}  // namespace

void LayoutGroup::Track(Component* layout, bool live) {
    auto& tracked = Tracked();
    if (live)
        tracked.push_back(layout);
    else
        tracked.erase(std::remove(tracked.begin(), tracked.end(), layout), tracked.end());
}

void LayoutGroup::RebuildAll(Node* root) {
    if (!root || !root->alive() || !root->activeInHierarchy() || !AnyActiveBelow(root)) return;
    RebuildActive(root);
}

// Runs twice a frame over every canvas: below an active node a child's own flag decides, so no
// walk back up the tree per node, and no list of components is built.
void LayoutGroup::RebuildActive(Node* node) {
    const auto& components = node->components();
    // Fitters go before groups because Arrange reads this node's rect through InnerSize; a size
    // fitted afterwards would only count in the next pass.
    for (std::size_t i = 0; i < components.size(); ++i)
        if (components[i]->alive())
            if (auto* f = dynamic_cast<ContentSizeFitter*>(components[i].get())) f->Fit();
    for (std::size_t i = 0; i < components.size(); ++i)
        if (components[i]->alive())
            if (auto* g = dynamic_cast<LayoutGroup*>(components[i].get()); g && g->enabled())
                g->Arrange();
    // Children come last: the groups above have just set their rects, and a nested group divides
    // up exactly that rect.
    for (std::size_t i = 0; i < node->childCount(); ++i) {
        Node* child = node->GetChild(i);
        if (child->alive() && child->activeSelf()) RebuildActive(child);
    }
}

Vector2 LayoutGroup::PreferredSizeOf(const Node* node) {
    Vector2 size;
    const RectTransform* rt = RectTransform::Of(node);
    if (rt) size = rt->rect().size();
    if (const LayoutGroup* g = node->GetComponent<LayoutGroup>(); g && g->enabled()) {
        size = g->PreferredSize();
    } else if (Text* t = node->GetComponent<Text>(); t && t->enabled()) {
        // A label is measured against the width its rect has at this moment, so a later change of
        // width can change the height it asks for.
        size = t->PreferredSize(rt ? rt->rect().width : 0);
    }
    if (const LayoutElement* e = node->GetComponent<LayoutElement>(); e && e->enabled()) {
        // Each axis overrides on its own: a width of 80 with the height left at -1 gives 80 by the
        // measured height.
        if (e->preferredWidth >= 0) size.x = e->preferredWidth;
        if (e->preferredHeight >= 0) size.y = e->preferredHeight;
    }
    return size;
}

Vector2 LayoutGroup::FlexibleOf(const Node* node) {
    const LayoutElement* e = node->GetComponent<LayoutElement>();
    if (!e || !e->enabled()) return {};
    // An unset -1 becomes 0, otherwise it would lower the total weight that spare room is divided
    // by.
    return {e->flexibleWidth > 0 ? e->flexibleWidth : 0,
            e->flexibleHeight > 0 ? e->flexibleHeight : 0};
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (std::size_t i = 0; i < node()->childCount(); ++i) {
        Node* child = node()->GetChild(i);
        if (!child->alive() || !child->activeSelf()) continue;
        if (const LayoutElement* e = child->GetComponent<LayoutElement>();
            e && e->enabled() && e->ignoreLayout)
            continue;
        if (RectTransform* rt = RectTransform::Of(child)) out.push_back(rt);
    }
    return out;
}

void LayoutGroup::Place(RectTransform* child, float x, float y, float w, float h) {
    // With both anchors on the parent's top-left corner the anchor span is zero, so sizeDelta is
    // the full size. A centred pivot, position (10, 20) and size 100 by 40 give an
    // anchoredPosition of (60, -40).
    child->anchorMin = child->anchorMax = {0, 1};
    child->sizeDelta = {w, h};
    child->anchoredPosition = {x + child->pivot.x * w, -(y + (1 - child->pivot.y) * h)};
}

Vector2 LayoutGroup::InnerSize() const {
    const RectTransform* rt = RectTransform::Of(node());
    const Vector2 size = rt ? rt->rect().size() : Vector2();
    return {size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
}

}  // namespace engine::ui
