#pragma once
// Real playback through OpenAL Soft. Distance and blend are mixed by the server, so sources here
// are listener-relative and unattenuated; the flanger is one EFX slot that flanged voices feed.
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"

namespace engine {

class OpenALAudioDevice final : public AudioDevice {
public:
    // Null, with the reason logged, when no output device opens.
    static std::unique_ptr<OpenALAudioDevice> Open();
    ~OpenALAudioDevice() override;
    OpenALAudioDevice(const OpenALAudioDevice&) = delete;
    OpenALAudioDevice& operator=(const OpenALAudioDevice&) = delete;

    void CreateVoice(AudioSourceId id) override;
    void DestroyVoice(AudioSourceId id) override;
    void Start(AudioSourceId id, const std::shared_ptr<const AudioClip>& clip,
               const Voice& voice) override;
    void Stop(AudioSourceId id) override;
    void Apply(AudioSourceId id, const Voice& voice) override;
    bool IsPlaying(AudioSourceId id) const override;
    float Time(AudioSourceId id) const override;
    void Advance(float dt) override;
    void SetFlanger(float mix, float rate) override;

private:
    struct Impl;
    explicit OpenALAudioDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
