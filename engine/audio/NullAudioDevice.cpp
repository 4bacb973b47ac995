/*
 * Keeps one Clock per voice id and moves it only in Advance, at the pitch and loop setting last
 * given by Start or Apply. An id that was never created, or was destroyed, is ignored by the
 * setters and reads as not playing at time 0.
 */
#include "engine/audio/NullAudioDevice.h"

#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

void NullAudioDevice::CreateVoice(AudioSourceId id) { voices_[id] = Clock{}; }

void NullAudioDevice::DestroyVoice(AudioSourceId id) { voices_.erase(id); }

void NullAudioDevice::Start(AudioSourceId id, const std::shared_ptr<const AudioClip>& clip,
                            const Voice& voice) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // The whole clock is replaced, so starting a voice that is already playing rewinds it to 0.
    // The clip is read here and must not be null.
    it->second = Clock{clip->length(), voice.pitch, voice.loop, true, 0};
}

void NullAudioDevice::Stop(AudioSourceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    it->second.playing = false;
    it->second.time = 0;
}

void NullAudioDevice::Apply(AudioSourceId id, const Voice& voice) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    it->second.pitch = voice.pitch;
    it->second.loop = voice.loop;
}

bool NullAudioDevice::IsPlaying(AudioSourceId id) const {
    auto it = voices_.find(id);
    return it != voices_.end() && it->second.playing;
}

float NullAudioDevice::Time(AudioSourceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? 0.0f : it->second.time;
}

void NullAudioDevice::Advance(float dt) {
    if (dt <= 0) return;
    for (auto& [id, c] : voices_) {
        if (!c.playing) continue;
        c.time += dt * c.pitch;
        if (c.time < c.length) continue;
        if (c.loop) {
            // The overshoot carries into the next round: with length 2, time 1.9 and a step of 0.3
            // at pitch 1, 2.2 wraps to 0.2.
            c.time = std::fmod(c.time, c.length);
        } else {
            c.playing = false;
            c.time = 0;
        }
    }
}

}  // namespace engine
