#pragma once
// Drives widgets from the node's animator: after the animators advance, the clip of each
// layer's current state is sampled at the state's clip time. Playing "Entry" on the animator is
// all a window does; the animator's state events (a clip's "Finish") reach its listeners as usual.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/UIClip.h"

namespace engine::ui {

class UIAnimation : public Behaviour {
public:
    std::vector<UIClip> clips;

    // A clip by name, or null.
    const UIClip* FindClip(const std::string& name) const;
    // Samples the current states now (the frame loop does it in LateUpdate).
    void Apply();

    void Awake() override;
    void LateUpdate() override { Apply(); }
};

}  // namespace engine::ui
