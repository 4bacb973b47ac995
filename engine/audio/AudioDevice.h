#pragma once
// What a backend does with the server's sources: plays voices the server has already mixed
// (gain, pitch, direction from the listener), and reports where each one is in its clip.
#include <cstdint>
#include <memory>

#include "engine/math/Vector3.h"

namespace engine {

class AudioClip;

using AudioSourceId = std::uint32_t;  // 0 is never handed out

class AudioDevice {
public:
    struct Voice {
        float gain = 1;
        float pitch = 1;
        bool loop = false;
        // Listener space, unit length or zero (zero plays centred, unpanned).
        Vector3 direction;
        bool flanged = false;
    };

    virtual ~AudioDevice() = default;
    virtual void CreateVoice(AudioSourceId id) = 0;
    virtual void DestroyVoice(AudioSourceId id) = 0;
    // Starts the clip from its beginning.
    virtual void Start(AudioSourceId id, const std::shared_ptr<const AudioClip>& clip,
                       const Voice& voice) = 0;
    virtual void Stop(AudioSourceId id) = 0;
    virtual void Apply(AudioSourceId id, const Voice& voice) = 0;
    virtual bool IsPlaying(AudioSourceId id) const = 0;
    // Seconds into the clip; 0 when stopped.
    virtual float Time(AudioSourceId id) const = 0;
    // Called once a frame with the frame's unscaled time step.
    virtual void Advance(float dt) = 0;
    virtual void SetFlanger(float mix, float rate) = 0;
};

}  // namespace engine
