#pragma once
// Turns pointer input (the mouse and any number of fingers) into widget events: down, up, click,
// drag, enter and exit, each routed to the topmost widget under that pointer.
#include <cstdint>
#include <map>

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class Node;
}

namespace engine::ui {

class EventSystem {
public:
    // Backends and scripts feed positions in screen pixels, y up.
    void PointerDown(std::int64_t pointerId, Vector2 position);
    void PointerMove(std::int64_t pointerId, Vector2 position);
    void PointerUp(std::int64_t pointerId, Vector2 position);
    // Reads this frame's touches, and the mouse when asked, from the input server (window pixels, y down).
    void PollInput(bool mouse = true);

    // Down and up on `target` itself, as if the pointer were over its centre and nothing covered
    // it. False when the node is missing, inactive or has no rect transform.
    bool Press(Node* target, std::int64_t pointerId = PointerEventData::kMouse);
    bool Release(Node* target, std::int64_t pointerId = PointerEventData::kMouse);

    // The topmost node with a raycast-target graphic under the point, or null.
    static Node* Raycast(Vector2 screen);
    bool IsPointerOverUI(std::int64_t pointerId = PointerEventData::kMouse) const;
    // The pointer is over `node` or one of its descendants.
    bool IsPointerOver(const Node* node, std::int64_t pointerId = PointerEventData::kMouse) const;
    bool IsPointerDown(std::int64_t pointerId) const;

    // Forgets every pointer (a new session, tests).
    void Reset();

private:
    struct Pointer {
        PointerEventData data;
        bool down = false;
        Handle<Node> hovered;
        Handle<Node> released, clicked, dragged;  // handler nodes picked at the press
    };
    void Hover(Pointer& p, Node* over);
    void Down(Pointer& p, Node* hit);
    void Up(Pointer& p, Node* hit);

    std::map<std::int64_t, Pointer> pointers_;
    bool mouseSeen_ = false;
    Vector2 lastMouse_;
};

}  // namespace engine::ui
