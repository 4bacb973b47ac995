/*
 * Picks a clip for each animator layer and samples it onto the node's subtree. Awake removes
 * invalid clips first, so Apply can sample whatever FindClip returns. Layers run in ascending
 * order, so a later one overwrites properties an earlier one also drives.
 */
#include "engine/ui/UIAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine::ui {

const UIClip* UIAnimation::FindClip(const std::string& name) const {
    for (const UIClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

void UIAnimation::Awake() {
    // A broken clip is dropped whole so it never half-applies.
    std::erase_if(clips, [this](const UIClip& c) {
        const std::string fault = c.Validate();
        if (!fault.empty()) Log::Error("UIAnimation on \"" + node()->Path() + "\": " + fault);
        return !fault.empty();
    });
}

void UIAnimation::Apply() {
    const Animator* animator = node()->GetComponent<Animator>();
    if (!animator) return;
    for (int layer = 0; layer < animator->LayerCount(); ++layer) {
        const std::string& stateName = animator->CurrentStateName(layer);
        // The state's name is the fallback: a state "Entry" whose clip is "FadeIn" samples
        // "FadeIn", and one with no clip set looks for "Entry".
        std::string clipName = stateName;
        if (layer < static_cast<int>(animator->controller.layers.size()))
            for (const AnimState& s : animator->controller.layers[layer].states)
                if (s.name == stateName && !s.clip.empty()) clipName = s.clip;
        if (const UIClip* clip = FindClip(clipName))
            clip->Sample(node(), animator->ClipTime(layer));
    }
}

}  // namespace engine::ui
