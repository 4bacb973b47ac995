/*
 * Connects AnimPlayback to the scene: it installs the authored controller, advances the live
 * animators once a frame and delivers what they crossed to listeners. Enabling adds an animator to
 * a shared live list and disabling or destroying removes it; one frame hook walks that list
 * through AdvanceAll. Advance first collects the crossings, then passes them one by one to
 * Dispatch, whose handlers may play states, change listeners or disable animators. The live list
 * and the matching handlers are therefore copied before they are walked.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Animators that are enabled on active nodes, in the order they became live.
std::vector<Animator*>& LiveAnimators() {
    static std::vector<Animator*> live;
    return live;
}

// Does nothing for an animator not in the list, so both OnDisable and OnDestroy can call it.
void Forget(Animator* a) { std::erase(LiveAnimators(), a); }

// Template keys of the animator and of the controller it carries.
const bool kRegistered = TypeRegistry::Struct<AnimClip>("AnimClip")
                             .Field("name", &AnimClip::name)
                             .Field("length", &AnimClip::length)
                             .Done() &&
                         TypeRegistry::Struct<AnimEvent>("AnimEvent")
                             .Field("time", &AnimEvent::time)
                             .Field("function", &AnimEvent::function)
                             .Done() &&
                         TypeRegistry::Struct<AnimParameter>("AnimParameter")
                             .Field("name", &AnimParameter::name)
                             .Field("value", &AnimParameter::value)
                             .Done() &&
                         TypeRegistry::Struct<AnimState>("AnimState")
                             .Field("name", &AnimState::name)
                             .Field("clip", &AnimState::clip)
                             .Field("speed", &AnimState::speed)
                             .Field("loop", &AnimState::loop)
                             .Field("speedParameter", &AnimState::speedParameter)
                             .Field("events", &AnimState::events)
                             .Done() &&
                         TypeRegistry::Struct<AnimLayer>("AnimLayer")
                             .Field("name", &AnimLayer::name)
                             .Field("defaultState", &AnimLayer::defaultState)
                             .Field("states", &AnimLayer::states)
                             .Done() &&
                         TypeRegistry::Struct<AnimController>("AnimController")
                             .Field("clips", &AnimController::clips)
                             .Field("parameters", &AnimController::parameters)
                             .Field("layers", &AnimController::layers)
                             .Done() &&
                         TypeRegistry::Component<Animator>("Animator")
                             .Field("controller", &Animator::controller)
                             .Field("speed", &Animator::speed)
                             .Field("unscaledTime", &Animator::unscaledTime)
                             .Done();

}  // namespace

// Play and SetFloat come through here too, so they work on a node whose Awake has not run yet. The
// flag makes later calls do nothing, and a controller set earlier through SetController is not
// replaced by the authored one.
void Animator::Install() {
    if (!installed_) SetController(controller);
}

// Taken by value because Install passes the controller member itself, which is overwritten below.
bool Animator::SetController(AnimController c) {
    installed_ = true;
    if (std::string fault = c.Validate(); !fault.empty()) {
        Log::Error("Animator on \"" + GetName() + "\": " + fault);
        controller = AnimController();
        // A default playback has no layers, so Play is refused and queries return their empty
        // answers.
        playback_ = AnimPlayback();
        return false;
    }
    controller = c;
    playback_ = AnimPlayback(std::move(c));
    return true;
}

void Animator::Awake() { Install(); }

float Animator::ClipLengthSum(const std::string& part) const {
    const float sum = playback_.ClipLengthSum(part);
    // Tested before the speed, so no match gives 0 even on a stopped animator. Otherwise clips of
    // 1.5 s and 0.5 s at speed 2 give 1 s.
    if (sum == 0) return 0;
    return speed > 0 ? sum / speed : std::numeric_limits<float>::infinity();
}

bool Animator::Play(const std::string& state, int layer, float normalizedTime) {
    Install();
    if (playback_.Play(state, layer, normalizedTime)) return true;
    // Callers often ask every frame; one line per missing state keeps the log readable.
    WarnOnce("state:" + std::to_string(layer) + ":" + state,
             "Animator on \"" + GetName() + "\": no state \"" + state + "\" on layer " +
                 std::to_string(layer));
    return false;
}

void Animator::SetFloat(const std::string& name, float value) {
    Install();
    if (!playback_.SetFloat(name, value))
        WarnOnce("param:" + name,
                 "Animator on \"" + GetName() + "\": no parameter \"" + name + "\"");
}

int Animator::AddEventListener(const std::string& function, EventHandler handler) {
    listeners_.push_back({nextListenerId_, function, std::move(handler)});
    return nextListenerId_++;
}

void Animator::RemoveEventListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Animator::Advance(float dt) {
    if (!isActiveAndEnabled()) return;
    std::vector<AnimFired> fired;
    // Time is fully updated before the first handler runs, so a handler that calls Play acts on
    // the new position and leaves this list as it is.
    playback_.Advance(dt * speed, fired);
    for (const AnimFired& f : fired) {
        if (!isActiveAndEnabled()) return;  // a handler switched us off or destroyed us
        Dispatch(f);
    }
}

void Animator::Dispatch(const AnimFired& fired) {
    if (fired.function.empty()) {
        if (onClipEnd) onClipEnd(fired.layer, fired.state);
        return;
    }
    // Copied because a handler may add or remove listeners while they are being called. One
    // removed by an earlier handler for this event is still called this time; one added waits for
    // the next event.
    std::vector<EventHandler> handlers;
    for (const auto& l : listeners_)
        if (l.function == fired.function) handlers.push_back(l.handler);
    if (handlers.empty()) {
        WarnOnce("event:" + fired.function, "Animator on \"" + GetName() +
                                                "\": nothing listens to event \"" + fired.function +
                                                "\" of state \"" + fired.state + "\"");
        return;
    }
    for (auto& h : handlers) {
        if (!isActiveAndEnabled()) return;  // destruction is deferred, so asking is still safe
        h();
    }
}

// One set serves all these warnings, so callers prefix the key with state:, param: or event: to
// keep equal names apart.
void Animator::WarnOnce(const std::string& key, const std::string& text) {
    if (warned_.insert(key).second) Log::Warning(text);
}

void Animator::OnEnable() {
    // One hook serves every animator; hooks outlive Runtime::Reset, so registering once is enough.
    static const int hook = Runtime::Get().AddHook(FramePhase::AfterUpdate, &Animator::AdvanceAll);
    (void)hook;
    if (std::find(LiveAnimators().begin(), LiveAnimators().end(), this) == LiveAnimators().end())
        LiveAnimators().push_back(this);
}

void Animator::OnDisable() { Forget(this); }

void Animator::OnDestroy() { Forget(this); }

void Animator::AdvanceAll() {
    // Handlers can change the live list during the walk, so it goes over a copy. Each handle is
    // tested before use, an animator disabled meanwhile is stopped by the check in Advance, and
    // one newly enabled waits for the next pass.
    std::vector<Handle<Animator>> now(LiveAnimators().begin(), LiveAnimators().end());
    for (auto& a : now) {
        if (!a) continue;
        a->Advance(a->unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
}

}  // namespace engine
