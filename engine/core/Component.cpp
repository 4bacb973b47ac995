/*
 * Reports whether a component is live and passes changes of its enabled flag on to the Runtime.
 */
#include "engine/core/Component.h"

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"

namespace engine {

std::string Component::GetName() const { return node_ ? node_->name() : std::string(); }

bool Component::isActiveAndEnabled() const {
    return alive() && enabled_ && node_ && node_->alive() && node_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Without a node, or during construction, only the flag is recorded and no wake or sleep is
    // requested.
    if (!node_ || Runtime::Get().constructing()) return;
    if (on) {
        if (awoken_ && node_->activeInHierarchy()) Runtime::Get().Wake(this);
    } else {
        Runtime::Get().Sleep(this);
    }
}

}  // namespace engine
