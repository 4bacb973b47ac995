#pragma once
// Headless playback: no sound comes out, but each voice keeps the clock a real one would, so
// code that waits for sounds to end or picks the source furthest through its clip behaves alike.
#include <unordered_map>

#include "engine/audio/AudioDevice.h"

namespace engine {

class NullAudioDevice final : public AudioDevice {
public:
    void CreateVoice(AudioSourceId id) override;
    void DestroyVoice(AudioSourceId id) override;
    void Start(AudioSourceId id, const std::shared_ptr<const AudioClip>& clip,
               const Voice& voice) override;
    void Stop(AudioSourceId id) override;
    void Apply(AudioSourceId id, const Voice& voice) override;
    bool IsPlaying(AudioSourceId id) const override;
    float Time(AudioSourceId id) const override;
    void Advance(float dt) override;
    void SetFlanger(float, float) override {}

private:
    struct Clock {
        float length = 0;
        float pitch = 1;
        bool loop = false;
        bool playing = false;
        float time = 0;
    };
    std::unordered_map<AudioSourceId, Clock> voices_;
};

}  // namespace engine
