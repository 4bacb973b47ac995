/*
 * Evaluates keyframe tracks at a given time and writes the results to widgets. Sample finds each
 * track's target by path, ValueAt computes the numbers and Apply stores them in the matching
 * component. Validate checks what the evaluation relies on, namely the number of values per key
 * and ascending times, and should run before sampling.
 */
#include "engine/ui/UIClip.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// How many numbers a key of this property holds. Validate and Sample both rely on it, and Apply
// indexes its values without checking, so a new property with several values needs a case here.
std::size_t Width(UIProperty p) {
    switch (p) {
        case UIProperty::Position:
        case UIProperty::Scale: return 2;
        case UIProperty::Color: return 4;
        default: return 1;
    }
}

// Interpolated value of a track at t; "active" takes the last key reached.
std::vector<float> ValueAt(const UITrack& track, float t) {
    // Keys must be non-empty and sorted by time; Sample skips empty tracks and Validate reports
    // wrong order.
    const auto& keys = track.keys;
    // Finds the first key strictly later than t, so a key exactly at t counts as reached, and of
    // several keys at the same time the last one wins.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float v, const UIKeyframe& k) { return v < k.time; });
    // Before the first key its value holds, and past the last key the last value holds; nothing is
    // extrapolated.
    if (next == keys.begin()) return keys.front().value;
    if (next == keys.end() || track.property == UIProperty::Active) return std::prev(next)->value;
    const UIKeyframe& a = *std::prev(next);
    const UIKeyframe& b = *next;
    const float span = b.time - a.time;
    // Keys of 10 at time 0 and 30 at time 2 give s = 0.25 at t = 0.5, hence 15.
    const float s = span > 0 ? (t - a.time) / span : 1;
    std::vector<float> out(a.value.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = Mathf::LerpUnclamped(a.value[i], b.value[i], s);
    return out;
}

void Apply(Node* target, UIProperty property, const std::vector<float>& v) {
    // A target lacking the component a property needs is left alone, so a clip may name widgets
    // that can't show the effect.
    RectTransform* rt = RectTransform::Of(target);
    Graphic* graphic = target->GetComponent<Graphic>();
    switch (property) {
        case UIProperty::Position:
            if (rt) rt->anchoredPosition = {v[0], v[1]};
            break;
        case UIProperty::Scale:
            if (rt) rt->SetLocalScale({v[0], v[1]});
            break;
        case UIProperty::Rotation:
            if (rt) rt->SetLocalRotationZ(v[0]);
            break;
        case UIProperty::Alpha:
            // A group fades the whole subtree; without one the node's own graphic fades.
            if (CanvasGroup* group = target->GetComponent<CanvasGroup>())
                group->alpha = v[0];
            else if (graphic)
                graphic->color.a = v[0];
            break;
        case UIProperty::Color:
            if (graphic) graphic->color = {v[0], v[1], v[2], v[3]};
            break;
        case UIProperty::Active: target->SetActive(v[0] > 0.5f); break;
        case UIProperty::Fill:
            // The cast gives null both for a missing graphic and for one that isn't an image.
            if (auto* image = dynamic_cast<Image*>(graphic)) image->SetFillAmount(v[0]);
            break;
    }
}
}  // namespace

void UIClip::Sample(Node* root, float time) const {
    for (const UITrack& track : tracks) {
        if (track.keys.empty()) continue;
        // An empty path means the root itself. Paths are looked up on each sample, so nodes added
        // or removed while the clip plays are picked up.
        Node* target = track.path.empty() ? root : root->Find(track.path);
        if (!target || !target->alive()) continue;
        const std::vector<float> v = ValueAt(track, time);
        // Guards the indexing in Apply for clips sampled without having been validated.
        if (v.size() == Width(track.property)) Apply(target, track.property, v);
    }
}

std::string UIClip::Validate() const {
    for (const UITrack& track : tracks) {
        const std::string where = "clip \"" + name + "\", track \"" + track.path + "\" " +
                                  kUIPropertyNames[static_cast<int>(track.property)];
        for (std::size_t i = 0; i < track.keys.size(); ++i) {
            if (track.keys[i].value.size() != Width(track.property))
                return where + ": key " + std::to_string(i) + " needs " +
                       std::to_string(Width(track.property)) + " values, has " +
                       std::to_string(track.keys[i].value.size());
            // Equal times are allowed and make a step: the value jumps at that moment.
            if (i > 0 && track.keys[i].time < track.keys[i - 1].time)
                return where + ": key " + std::to_string(i) + " comes before the key ahead of it";
        }
    }
    // Empty means valid; callers test for that, so every fault must return some text.
    return "";
}

}  // namespace engine::ui
