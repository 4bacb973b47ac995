#pragma once
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Node;

// A field naming another node of the same template by its path from the template root
// ("" or "." is the root). Resolved when the template is built, before Awake.
struct NodeRef {
    std::string path;
    Handle<Node> node;
    Node* get() const { return node.Get(); }
    Node* operator->() const { return node.Get(); }
    explicit operator bool() const { return node.Get() != nullptr; }
};

}  // namespace engine
