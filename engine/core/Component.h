#pragma once
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Node;

// Something attached to a node. Lifecycle: Awake once when its node is first active, OnEnable and
// OnDisable as it becomes live or stops being live, OnDestroy when it goes.
class Component : public Object {
public:
    Node* node() const { return node_; }
    std::string GetName() const override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, alive, and its node active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool awoken() const { return awoken_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Node;
    friend class Runtime;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable ran without a matching OnDisable
};

}  // namespace engine
