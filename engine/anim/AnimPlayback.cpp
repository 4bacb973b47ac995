/*
 * Keeps one current state per layer and turns elapsed seconds into normalised time, where 1 is one
 * pass of the state's clip. The constructor resolves clip lengths and parameter indices once; Play
 * picks a state and start point, and Advance moves the layers and appends the events and clip ends
 * they crossed to the caller's list. Nothing is called back from here, so the caller decides when
 * to act on them. Layers, parameters and timings run parallel to the controller's vectors and are
 * reached by the same index.
 */
#include "engine/anim/AnimPlayback.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A hitch of many laps fires events for this many laps at most; the rest are skipped.
constexpr int kMaxLapsPerAdvance = 100;

int FindState(const AnimLayer& layer, const std::string& name) {
    for (std::size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name) return static_cast<int>(i);
    return -1;
}

// One crossing found in a single Advance. The function pointer refers into the controller's events
// and is null for a clip end.
struct Due {
    float at;
    int order;  // events in authored order, the clip end after them
    const std::string* function;
};

}  // namespace

AnimPlayback::AnimPlayback(AnimController controller) : controller_(std::move(controller)) {
    for (const auto& layer : controller_.layers) {
        LayerRun run;
        if (!layer.defaultState.empty())
            run.state = std::max(0, FindState(layer, layer.defaultState));
        layers_.push_back(run);
    }
    for (const auto& p : controller_.parameters) params_.push_back(p.value);
    for (const auto& layer : controller_.layers) {
        std::vector<StateTiming>& timings = timings_.emplace_back();
        for (const auto& state : layer.states) {
            StateTiming& t = timings.emplace_back();
            if (const AnimClip* clip =
                    state.clip.empty() ? nullptr : controller_.FindClip(state.clip))
                t.length = clip->length;
            if (!state.speedParameter.empty()) t.rateParam = ParamIndex(state.speedParameter);
        }
    }
}

bool AnimPlayback::Play(const std::string& state, int layer, float normalizedTime) {
    if (layer < 0 || layer >= LayerCount()) return false;
    const int index = FindState(controller_.layers[layer], state);
    if (index < 0) return false;
    LayerRun& run = layers_[layer];
    // NaN is the keep-time marker and never equals itself, so a plain comparison with kKeepTime
    // could not detect it.
    const bool keep = std::isnan(normalizedTime);
    if (keep && run.state == index) return true;
    run.state = index;
    run.time = keep ? 0.0f : std::max(0.0f, normalizedTime);
    run.fresh = true;
    return true;
}

const std::string& AnimPlayback::CurrentStateName(int layer) const {
    static const std::string none;
    if (layer < 0 || layer >= LayerCount()) return none;
    return StateOf(layers_[layer], layer).name;
}

float AnimPlayback::NormalizedTime(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0;
    return layers_[layer].time;
}

const std::string& AnimPlayback::CurrentClipName(int layer) const {
    static const std::string none;
    if (layer < 0 || layer >= LayerCount()) return none;
    return StateOf(layers_[layer], layer).clip;
}

float AnimPlayback::ClipTime(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0;
    const LayerRun& run = layers_[layer];
    const float t = run.time;
    // Normalised 2.25 on a looping 0.8 s clip gives lap 0.25 and 0.2 s; without looping it is held
    // at 1 and gives 0.8 s.
    const float lap = StateOf(run, layer).loop ? t - std::floor(t) : std::min(t, 1.0f);
    return lap * StateLength(run, layer);
}

bool AnimPlayback::HasParameter(const std::string& name) const { return ParamIndex(name) >= 0; }

bool AnimPlayback::SetFloat(const std::string& name, float value) {
    const int i = ParamIndex(name);
    if (i < 0) return false;
    params_[i] = value;
    return true;
}

float AnimPlayback::GetFloat(const std::string& name) const {
    const int i = ParamIndex(name);
    return i < 0 ? 0 : params_[i];
}

void AnimPlayback::Advance(float dt, std::vector<AnimFired>& fired) {
    std::vector<Due> due;
    for (int li = 0; li < LayerCount(); ++li) {
        LayerRun& run = layers_[li];
        const AnimState& state = StateOf(run, li);
        // Seconds become laps here: 0.1 s at rate 2 on a 0.5 s clip is a step of 0.4.
        const float step = dt * StateRate(run, li) / StateLength(run, li);
        if (!(step > 0) || !std::isfinite(step)) continue;
        const float from = run.time, to = from + step;
        const bool fromIncluded = run.fresh;
        run.time = to;
        run.fresh = false;

        // The window is open at the start and closed at the end, so a point landed on exactly
        // fires in this step and not again in the next. A freshly entered state also takes its
        // starting point, or an event at 0 would be missed.
        const auto passed = [&](float at) {
            return (at > from || (fromIncluded && at == from)) && at <= to;
        };
        due.clear();
        // A looping step from 0.9 to 2.1 visits laps 0 to 2 and reports ends at 1 and 2. Without
        // looping only lap 0 counts: once time has reached 1, the first lap is above the last and
        // the loop does not run.
        const int firstLap = static_cast<int>(std::floor(from));
        const int lastLap =
            state.loop ? std::min(static_cast<int>(std::floor(to)), firstLap + kMaxLapsPerAdvance)
                       : std::min(firstLap, 0);
        for (int lap = std::max(firstLap, 0); lap <= lastLap; ++lap) {
            int order = 0;
            for (const auto& e : state.events) {
                const float at = static_cast<float>(lap) + e.time;
                if (passed(at)) due.push_back({at, order, &e.function});
                ++order;
            }
            const float end = static_cast<float>(lap + 1);
            if (passed(end)) due.push_back({end, order, nullptr});
        }
        // Authored events need not be in time order, so they are sorted by when they were crossed.
        std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
            return a.at != b.at ? a.at < b.at : a.order < b.order;
        });
        for (const Due& d : due)
            fired.push_back({li, state.name, d.function ? *d.function : std::string()});
    }
}

float AnimPlayback::ClipLengthSum(const std::string& part) const {
    float sum = 0;
    for (const auto& c : controller_.clips)
        if (c.name.find(part) != std::string::npos) sum += c.length;
    return sum;
}

int AnimPlayback::ParamIndex(const std::string& name) const {
    for (std::size_t i = 0; i < controller_.parameters.size(); ++i)
        if (controller_.parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

const AnimState& AnimPlayback::StateOf(const LayerRun& run, int layer) const {
    return controller_.layers[layer].states[run.state];
}

float AnimPlayback::StateLength(const LayerRun& run, int layer) const {
    return timings_[layer][run.state].length;
}

float AnimPlayback::StateRate(const LayerRun& run, int layer) const {
    float rate = StateOf(run, layer).speed;
    const int param = timings_[layer][run.state].rateParam;
    // A negative parameter counts as 0, so it holds the state instead of running it backwards.
    if (param >= 0) rate *= std::max(0.0f, params_[param]);
    return rate;
}

}  // namespace engine
