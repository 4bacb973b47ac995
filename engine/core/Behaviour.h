#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

// A component the frame loop calls. Within a phase behaviours run by execution order (lower first),
// then by creation order.
class Behaviour : public Component {
public:
    virtual void Start() {}
    // Once the frame loop meets one of these empty defaults it stops calling it for this
    // behaviour: most behaviours use one of the two, and the calls cost a tenth of a frame.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }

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
    bool noUpdate_ = false, noLateUpdate_ = false;
    std::uint64_t creationIndex_ = 0;
};

}  // namespace engine
