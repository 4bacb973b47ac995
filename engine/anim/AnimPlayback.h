#pragma once
#include <limits>
#include <string>
#include <vector>

#include "engine/anim/AnimController.h"

namespace engine {

// What one Advance() passed over, in the order it happened on each layer.
struct AnimFired {
    int layer = 0;
    std::string state;
    std::string function;  // the event's function; empty for the clip-end notice
};

// Plays an AnimController: one current state per layer, its normalised time, float parameters.
// No scene knowledge; the Animator component drives it with the frame's delta.
//
// Play takes effect at once: right after Play(name) the layer reports `name`, even within the
// frame, so "play unless it is already playing" checks never restart a state twice. Without a
// time, Play of the state already current keeps its time; with a time it always jumps there.
class AnimPlayback {
public:
    static constexpr float kKeepTime = std::numeric_limits<float>::quiet_NaN();

    AnimPlayback() = default;
    // The controller must have passed Validate(). Every layer starts its default state at 0.
    explicit AnimPlayback(AnimController controller);

    const AnimController& Controller() const { return controller_; }
    int LayerCount() const { return static_cast<int>(layers_.size()); }

    // False (and nothing changes) for an unknown state or layer.
    bool Play(const std::string& state, int layer = 0, float normalizedTime = kKeepTime);
    // "" for a layer that does not exist.
    const std::string& CurrentStateName(int layer) const;
    // Grows past 1 once a clip has ended (and by one per lap of a looping state); 0 for no layer.
    float NormalizedTime(int layer) const;
    // The current state's clip and the seconds into it, for posing: wrapped when looping, held
    // at the end. "" for a state without motion or a layer that does not exist.
    const std::string& CurrentClipName(int layer) const;
    float ClipTime(int layer) const;

    // False for an undeclared parameter; reading one gives 0.
    bool SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // Moves every layer on by dt seconds (already scaled by the animator's speed) and appends
    // the events and clip ends it passed. A dt of 0 or less holds every layer.
    void Advance(float dt, std::vector<AnimFired>& fired);

    // Sum of the lengths of the clips whose names contain `part`; 0 when none does.
    float ClipLengthSum(const std::string& part) const;

private:
    struct LayerRun {
        int state = 0;
        float time = 0;     // normalised
        bool fresh = true;  // entered at `time` and not advanced yet: events at `time` still due
    };
    // What Advance needs of a state, looked up once: the controller never changes after
    // construction.
    struct StateTiming {
        float length = 1;    // seconds of its clip; 1 without one
        int rateParam = -1;  // index into params_ scaling its speed; -1 for none
    };
    int ParamIndex(const std::string& name) const;  // -1 for an undeclared one
    const AnimState& StateOf(const LayerRun& run, int layer) const;
    float StateLength(const LayerRun& run, int layer) const;
    float StateRate(const LayerRun& run, int layer) const;

    AnimController controller_;
    std::vector<LayerRun> layers_;
    std::vector<float> params_;
    std::vector<std::vector<StateTiming>> timings_;  // [layer][state]
};

}  // namespace engine
