/*
 * Keeps a tree of groups in a flat list and changes their levels and the flanger through
 * parameters looked up by name. Gain and flanger routing are worked out at each query by walking
 * from a group up to its root, so a changed level counts from the next query on. A volume
 * parameter stores the index of its group, so the group has to be added first.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

int AudioMixer::AddGroup(const std::string& name, int parent) {
    // A parent must already exist, so its id is lower than its child's. That rules out cycles, and
    // the walks up the tree rely on it to end.
    if (parent != kNoGroup && !ValidGroup(parent))
        throw std::invalid_argument("mixer group '" + name + "': parent " + std::to_string(parent) +
                                    " does not exist");
    groups_.push_back({name, parent});
    return GroupCount() - 1;
}

int AudioMixer::FindGroup(const std::string& name) const {
    for (int i = 0; i < GroupCount(); ++i)
        if (groups_[i].name == name) return i;
    return kNoGroup;
}

const std::string& AudioMixer::GroupName(int group) const {
    static const std::string none;
    return ValidGroup(group) ? groups_[group].name : none;
}

float AudioMixer::GroupGain(int group) const {
    float gain = 1;
    for (int g = group; ValidGroup(g); g = groups_[g].parent) {
        // One silent group mutes everything below it. Without this test -80 dB would still leave a
        // gain of 0.0001.
        if (groups_[g].volumeDb <= kSilentDb) return 0;
        // Decibels add up where gains multiply: a group at -6 under a parent at -20 gives about
        // 0.501 * 0.1 = 0.05.
        gain *= std::pow(10.0f, groups_[g].volumeDb / 20.0f);
    }
    return gain;
}

void AudioMixer::RouteThroughFlanger(int group) {
    if (ValidGroup(group)) groups_[group].flanger = true;
}

bool AudioMixer::Flanged(int group) const {
    for (int g = group; ValidGroup(g); g = groups_[g].parent)
        if (groups_[g].flanger) return true;
    return false;
}

void AudioMixer::Expose(const std::string& param, Target target, int group) {
    if (FindParam(param))
        throw std::invalid_argument("mixer parameter '" + param + "' exposed twice");
    params_.push_back({param, target, group});
}

void AudioMixer::ExposeVolume(const std::string& param, int group) {
    if (!ValidGroup(group))
        throw std::invalid_argument("mixer parameter '" + param + "': no group " +
                                    std::to_string(group));
    Expose(param, Target::Volume, group);
}

void AudioMixer::ExposeFlangerMix(const std::string& param) {
    Expose(param, Target::FlangerMix, kNoGroup);
}

void AudioMixer::ExposeFlangerRate(const std::string& param) {
    Expose(param, Target::FlangerRate, kNoGroup);
}

const AudioMixer::Param* AudioMixer::FindParam(const std::string& name) const {
    for (const Param& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

bool AudioMixer::SetFloat(const std::string& param, float value) {
    const Param* p = FindParam(param);
    if (!p) {
        Log::Error("audio mixer: no exposed parameter named '" + param + "'");
        return false;
    }
    // Tested before the switch because std::min and std::clamp would let a NaN through into the
    // stored level.
    if (!std::isfinite(value)) {
        Log::Error("audio mixer: parameter '" + param + "' set to a value that is not a number");
        return false;
    }
    switch (p->target) {
        // Only the top is limited, so 25 is stored as 20; very low values may stay, as GroupGain
        // turns them into silence.
        case Target::Volume: groups_[p->group].volumeDb = std::min(value, kMaxDb); break;
        case Target::FlangerMix: flangerMix_ = std::clamp(value, 0.0f, 1.0f); break;
        case Target::FlangerRate: flangerRate_ = std::clamp(value, 0.0f, kMaxFlangerRate); break;
    }
    return true;
}

bool AudioMixer::GetFloat(const std::string& param, float& value) const {
    const Param* p = FindParam(param);
    // Unlike SetFloat this logs nothing, and `value` keeps what the caller put in it.
    if (!p) return false;
    switch (p->target) {
        case Target::Volume: value = groups_[p->group].volumeDb; break;
        case Target::FlangerMix: value = flangerMix_; break;
        case Target::FlangerRate: value = flangerRate_; break;
    }
    return true;
}

// Ids start again from 0 afterwards, so one kept from before may name a different group or none.
void AudioMixer::Clear() {
    groups_.clear();
    params_.clear();
    flangerMix_ = 0;
    flangerRate_ = 0;
}

}  // namespace engine
