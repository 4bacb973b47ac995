#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimPlayback.h"
#include "engine/core/Component.h"

namespace engine {

// Plays a node's animation states. Every live animator advances once a frame right after the
// Update phase, by the scaled frame delta (or the unscaled one when `unscaledTime` is set, for
// screens that animate while the game is paused), times `speed`.
//
// Disabled (or on an inactive node) it holds its pose: time stands still and no events fire, but
// Play, parameters and queries still work, so a state can be played on a node activated in the
// same call. Enabling it again carries on from the held pose.
//
// Play is immediate: the layer reports the new state at once, within the same frame. Play of the
// state already current without a time keeps it running (no restart); with a time it jumps there.
//
// Events: each state may name functions to call at normalised times; the node's components
// subscribe to them by name (a door subscribes "CloseAnim"). The clip-end listener hears every
// end of a clip. Events are delivered in the order they were passed; if a handler disables or
// destroys the animator, the rest of that frame's events are dropped.
class Animator : public Component {
public:
    using EventHandler = std::function<void()>;
    using ClipEndListener = std::function<void(int layer, const std::string& state)>;

    // ---- authored fields (template keys "controller", "speed", "unscaledTime") ----
    // Read at Awake; after that, change it through SetController.
    AnimController controller;
    float speed = 1;  // multiplies every state's rate; 0 or less holds
    bool unscaledTime = false;

    // Installs a controller and restarts every layer at its default state. One that fails
    // validation is refused with an error naming the node and the fault, leaving no layers.
    bool SetController(AnimController c);

    // False, with a warning naming the node (once per state), for an unknown state or layer.
    bool Play(const std::string& state, int layer = 0,
              float normalizedTime = AnimPlayback::kKeepTime);
    const std::string& CurrentStateName(int layer = 0) const {
        return playback_.CurrentStateName(layer);
    }
    float NormalizedTime(int layer = 0) const { return playback_.NormalizedTime(layer); }
    // What the renderer poses from: the clip and the seconds into it.
    const std::string& CurrentClipName(int layer = 0) const {
        return playback_.CurrentClipName(layer);
    }
    float ClipTime(int layer = 0) const { return playback_.ClipTime(layer); }
    int LayerCount() const { return playback_.LayerCount(); }

    // Setting an undeclared parameter warns (once per name) and changes nothing.
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const { return playback_.GetFloat(name); }

    // Sum of the lengths of the clips whose names contain `part`, divided by `speed`: how long
    // they take to play here. Infinite when the animator is stopped and some clip matches.
    float ClipLengthSum(const std::string& part) const;

    int AddEventListener(const std::string& function, EventHandler handler);
    void RemoveEventListener(int id);
    ClipEndListener onClipEnd;

    // Moves this animator on by dt seconds as the frame loop would, firing its events.
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static void AdvanceAll();
    // Builds the playback from the authored controller the first time it is needed.
    void Install();
    void Dispatch(const AnimFired& fired);
    void WarnOnce(const std::string& key, const std::string& text);
    bool installed_ = false;

    AnimPlayback playback_;
    struct Listener {
        int id;
        std::string function;
        EventHandler handler;
    };
    std::vector<Listener> listeners_;
    int nextListenerId_ = 1;
    std::set<std::string> warned_;
};

}  // namespace engine
