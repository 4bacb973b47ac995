#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

// A component the frame loop calls. Within a phase behaviours run by execution order (lower first),
// then by creation order.
class Behaviour : public Component {
public:
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}

    int executionOrder() const { return executionOrder_; }
    bool started() const { return started_; }
    std::uint64_t creationIndex() const { return creationIndex_; }

protected:
    // Set in the constructor; the order is fixed once the behaviour is attached.
    void SetExecutionOrder(int order) { executionOrder_ = order; }

private:
    friend class Runtime;
    int executionOrder_ = 0;
    bool started_ = false;
    std::uint64_t creationIndex_ = 0;
};

}  // namespace engine
