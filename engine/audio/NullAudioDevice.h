#pragma once
// Headless playback: no sound comes out, but each voice keeps the clock a real one would, so
// code that waits for sounds to end or picks the source furthest through its clip behaves alike.
#include <unordered_map>

#include "engine/audio/AudioDevice.h"

namespace engine {

class NullAudioDevice final : public AudioDevice {
public:
    void CreateVoice(std::uint32_t id) override;
    void DestroyVoice(std::uint32_t id) override;
    void Start(std::uint32_t id, const std::shared_ptr<const AudioClip>& clip,
               const Voice& voice) override;
    void Stop(std::uint32_t id) override;
    void Apply(std::uint32_t id, const Voice& voice) override;
    bool IsPlaying(std::uint32_t id) const override;
    float Time(std::uint32_t id) const override;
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
    std::unordered_map<std::uint32_t, Clock> voices_;
};

}  // namespace engine
