#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
bool Reachable(const Node* node) { return node && node->alive() && node->activeInHierarchy(); }

PointerHandler* AsHandler(Component* c, unsigned kind) {
    auto* h = c->alive() && c->enabled() ? dynamic_cast<PointerHandler*>(c) : nullptr;
    return h && (h->HandledPointerEvents() & kind) ? h : nullptr;
}

// A copy, so a handler may add or remove components while the event is being sent.
std::vector<PointerHandler*> HandlersOn(const Node* node, unsigned kind) {
    std::vector<PointerHandler*> out;
    if (!Reachable(node)) return out;
    for (const auto& c : node->components())
        if (PointerHandler* h = AsHandler(c.get(), kind)) out.push_back(h);
    return out;
}

Node* HandlerNode(Node* from, unsigned kind) {
    for (Node* n = from; n; n = n->parent())
        if (Reachable(n))
            for (const auto& c : n->components())
                if (AsHandler(c.get(), kind)) return n;
    return nullptr;
}

template <class F>
void Send(Node* node, unsigned kind, F&& f) {
    for (PointerHandler* h : HandlersOn(node, kind)) f(*h);
}

bool HitTest(const Node* node) {
    for (Graphic* g : node->GetComponents<Graphic>())
        if (g->enabled() && g->raycastTarget) return true;
    return false;
}

// Reverse drawing order: later siblings and children lie on top of what came before. A nested
// canvas is tested in its own turn. Only the root checks the chain above it; a child adds its
// own flag and groups to what its parent passed.
Node* RaycastBelow(Node* node, Vector2 screen, bool root = true) {
    if (root ? !node->activeInHierarchy() || !CanvasGroup::RaycastsAt(node)
             : !node->activeSelf() || !CanvasGroup::RaycastsOn(node))
        return nullptr;
    if (!root && node->GetComponent<Canvas>()) return nullptr;
    for (std::size_t i = node->childCount(); i-- > 0;)
        if (Node* hit = RaycastBelow(node->GetChild(i), screen, false)) return hit;
    if (!HitTest(node)) return nullptr;
    const RectTransform* rt = RectTransform::Of(node);
    return rt && rt->ContainsScreenPoint(screen) ? node : nullptr;
}

bool InChain(const Node* chainStart, const Node* node) {
    for (const Node* n = chainStart; n; n = n->parent())
        if (n == node) return true;
    return false;
}
}  // namespace

Node* EventSystem::Raycast(Vector2 screen) {
    const std::vector<Canvas*> canvases = Canvas::All();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if ((*it)->isActiveAndEnabled())
            if (Node* hit = RaycastBelow((*it)->node(), screen)) return hit;
    return nullptr;
}

void EventSystem::Hover(Pointer& p, Node* over) {
    Node* old = p.hovered.Get();
    if (old == over) return;
    for (Node* n = old; n; n = n->parent())
        if (!InChain(over, n))
            Send(n, kPointerExit, [&](PointerHandler& h) { h.OnPointerExit(p.data); });
    for (Node* n = over; n; n = n->parent())
        if (!InChain(old, n))
            Send(n, kPointerEnter, [&](PointerHandler& h) { h.OnPointerEnter(p.data); });
    p.hovered = over;
}

void EventSystem::Down(Pointer& p, Node* hit) {
    p.down = true;
    p.data.pressPosition = p.data.position;
    p.data.delta = Vector2();
    p.released = HandlerNode(hit, kPointerUp);
    p.clicked = HandlerNode(hit, kPointerClick);
    p.dragged = HandlerNode(hit, kPointerDrag);
    Send(HandlerNode(hit, kPointerDown), kPointerDown,
         [&](PointerHandler& h) { h.OnPointerDown(p.data); });
}

void EventSystem::Up(Pointer& p, Node* hit) {
    p.down = false;
    // Up goes where the press went, wherever the pointer is let go.
    Send(p.released.Get(), kPointerUp, [&](PointerHandler& h) { h.OnPointerUp(p.data); });
    Node* clicked = p.clicked.Get();
    if (clicked && HandlerNode(hit, kPointerClick) == clicked)
        Send(clicked, kPointerClick, [&](PointerHandler& h) { h.OnPointerClick(p.data); });
    p.released = nullptr;
    p.clicked = nullptr;
    p.dragged = nullptr;
}

void EventSystem::PointerMove(std::int64_t pointerId, Vector2 position) {
    Pointer& p = pointers_[pointerId];
    p.data.pointerId = pointerId;
    p.data.delta = position - p.data.position;
    p.data.position = position;
    Hover(p, Raycast(position));
    if (p.down && p.data.delta != Vector2())
        Send(p.dragged.Get(), kPointerDrag, [&](PointerHandler& h) { h.OnDrag(p.data); });
}

void EventSystem::PointerDown(std::int64_t pointerId, Vector2 position) {
    PointerMove(pointerId, position);
    Pointer& p = pointers_[pointerId];
    if (!p.down) Down(p, p.hovered.Get());
}

void EventSystem::PointerUp(std::int64_t pointerId, Vector2 position) {
    PointerMove(pointerId, position);
    Pointer& p = pointers_[pointerId];
    if (p.down) Up(p, p.hovered.Get());
    // A lifted finger no longer hovers anything; the mouse stays where it is.
    if (pointerId != PointerEventData::kMouse) {
        Hover(p, nullptr);
        pointers_.erase(pointerId);
    }
}

void EventSystem::PollInput(bool mouse) {
    if (mouse) {
        const Vector2 at = Canvas::WindowToScreen(Input::PointerPosition());
        if (!mouseSeen_ || at != lastMouse_) PointerMove(PointerEventData::kMouse, at);
        mouseSeen_ = true;
        lastMouse_ = at;
        if (Input::GetPointerButtonDown(Input::Left)) PointerDown(PointerEventData::kMouse, at);
        if (Input::GetPointerButtonUp(Input::Left)) PointerUp(PointerEventData::kMouse, at);
    }
    for (const Touch& t : Input::Touches()) {
        const Vector2 pos = Canvas::WindowToScreen(t.position);
        switch (t.phase) {
            case TouchPhase::Began: PointerDown(t.id, pos); break;
            case TouchPhase::Moved: PointerMove(t.id, pos); break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended:
                // Went down and up between two frames: both halves still count.
                if (!IsPointerDown(t.id)) PointerDown(t.id, pos);
                PointerUp(t.id, pos);
                break;
        }
    }
}

bool EventSystem::Press(Node* target, std::int64_t pointerId) {
    const RectTransform* rt = RectTransform::Of(target);
    if (!rt || !target->alive() || !target->activeInHierarchy()) return false;
    Pointer& p = pointers_[pointerId];
    p.data.pointerId = pointerId;
    p.data.position = rt->LocalToScreen().Apply(rt->rect().center());
    Down(p, target);
    return true;
}

bool EventSystem::Release(Node* target, std::int64_t pointerId) {
    const RectTransform* rt = RectTransform::Of(target);
    if (!rt || !target->alive() || !target->activeInHierarchy()) return false;
    Pointer& p = pointers_[pointerId];
    p.data.pointerId = pointerId;
    if (!p.down) return false;
    Up(p, target);
    return true;
}

bool EventSystem::IsPointerOverUI(std::int64_t pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && Raycast(it->second.data.position) != nullptr;
}

bool EventSystem::IsPointerOver(const Node* node, std::int64_t pointerId) const {
    auto it = pointers_.find(pointerId);
    return node && it != pointers_.end() && InChain(Raycast(it->second.data.position), node);
}

bool EventSystem::IsPointerDown(std::int64_t pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.down;
}

void EventSystem::Reset() {
    pointers_.clear();
    mouseSeen_ = false;
}

}  // namespace engine::ui
