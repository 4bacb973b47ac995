/*
 * Finds clips by name and checks an authored controller before it is played. Validation walks
 * clips, then parameters, then layers, because the state checks look up names gathered earlier,
 * and it returns the first fault as text. AnimPlayback depends on a pass: it indexes a layer's
 * states and divides by clip lengths without checking either again.
 */
#include "engine/anim/AnimController.h"

#include <cmath>
#include <set>

namespace engine {

const AnimClip* AnimController::FindClip(const std::string& name) const {
    for (const auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

std::string AnimController::Validate() const {
    std::set<std::string> seen;
    for (const auto& c : clips) {
        if (c.name.empty()) return "a clip has no name";
        if (!seen.insert(c.name).second) return "clip \"" + c.name + "\" is listed twice";
        // Written as a negated test so that NaN, which fails every ordered comparison, is refused
        // along with 0 and negatives.
        if (!(c.length > 0) || !std::isfinite(c.length))
            return "clip \"" + c.name + "\" needs a positive length";
    }
    // From here on the set holds parameter names, which the speedParameter check below reads, so
    // it must not be cleared or reused inside the layer loop.
    seen.clear();
    for (const auto& p : parameters) {
        if (p.name.empty()) return "a parameter has no name";
        if (!seen.insert(p.name).second) return "parameter \"" + p.name + "\" is listed twice";
    }
    for (std::size_t li = 0; li < layers.size(); ++li) {
        const AnimLayer& layer = layers[li];
        const std::string where = "layer " + std::to_string(li);
        if (layer.states.empty()) return where + " has no states";
        // Fresh for each layer, so two layers may use the same state name.
        std::set<std::string> names;
        for (const auto& s : layer.states) {
            const std::string state = where + " state \"" + s.name + "\"";
            if (s.name.empty()) return where + " has a state without a name";
            if (!names.insert(s.name).second) return state + " is listed twice";
            if (!s.clip.empty() && !FindClip(s.clip))
                return state + " uses unknown clip \"" + s.clip + "\"";
            if (!(s.speed >= 0) || !std::isfinite(s.speed))
                return state + " needs a finite speed of 0 or more";
            if (!s.speedParameter.empty() && !seen.count(s.speedParameter))
                return state + " uses unknown parameter \"" + s.speedParameter + "\"";
            for (const auto& e : s.events) {
                if (e.function.empty()) return state + " has an event without a function";
                if (!(e.time >= 0 && e.time <= 1))
                    return state + " event \"" + e.function + "\" needs a time in [0, 1]";
            }
        }
        if (!layer.defaultState.empty() && !names.count(layer.defaultState))
            return where + " default state \"" + layer.defaultState + "\" is not one of its states";
    }
    return {};
}

}  // namespace engine
