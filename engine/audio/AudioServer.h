#pragma once
// The audio server: every playing sound is a source behind a plain id, mixed here (volume, mixer
// group, distance and spatial blend) and handed to one backend chosen once at start: OpenAL Soft
// for players, or a null device for headless runs that keeps the same playing state and clock.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Service.h"
#include "engine/math/Vector3.h"

namespace engine {

class AudioClip;
class AudioMixer;

class AudioServer : public Service<AudioServer> {
public:
    enum class Backend { Null, OpenAL };

    // Starts on the backend given (see Init). The runner builds one; code reaches it by Current(),
    // and a component without a server stays silent.
    explicit AudioServer(Backend backend = Backend::Null);
    ~AudioServer();

    // Picks the backend; returns the one actually running (OpenAL falls back to null, with the
    // reason logged, when no device opens). Sources that exist already carry over, stopped.
    Backend Init(Backend backend);
    // Closes the device (the OpenAL file output is complete only after this). Sources and the mixer
    // stay; the server runs on the null backend until Init is called again.
    void Shutdown();
    Backend ActiveBackend() const;
    // While on, the name of every clip started is kept until taken: what a run's record shows
    // was heard. Off by default, so a long game keeps no list.
    void RecordStartedClips(bool on);
    std::vector<std::string> TakeStartedClips();

    AudioSourceId CreateSource();
    void DestroySource(AudioSourceId id);
    bool Exists(AudioSourceId id) const;

    // Changing the clip stops the source.
    void SetClip(AudioSourceId id, std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip(AudioSourceId id) const;
    void SetVolume(AudioSourceId id, float volume);  // clamped to [0, 1]
    float Volume(AudioSourceId id) const;
    void SetPitch(AudioSourceId id, float pitch);  // must be positive
    float Pitch(AudioSourceId id) const;
    void SetLoop(AudioSourceId id, bool loop);
    bool Loop(AudioSourceId id) const;
    // 0 flat (heard the same everywhere), 1 fully positional.
    void SetSpatialBlend(AudioSourceId id, float blend);
    float SpatialBlend(AudioSourceId id) const;
    // Linear roll-off: full level up to the minimum distance, silent from the maximum on.
    void SetMinDistance(AudioSourceId id, float distance);
    float MinDistance(AudioSourceId id) const;
    void SetMaxDistance(AudioSourceId id, float distance);
    float MaxDistance(AudioSourceId id) const;
    void SetPosition(AudioSourceId id, Vector3 position);
    Vector3 Position(AudioSourceId id) const;
    // A group of Mixer(); AudioMixer::kNoGroup plays straight out.
    void SetGroup(AudioSourceId id, int group);
    int Group(AudioSourceId id) const;

    // Plays the clip from its beginning; without a clip nothing happens.
    void Play(AudioSourceId id);
    void Stop(AudioSourceId id);
    bool IsPlaying(AudioSourceId id) const;
    // Seconds into the clip, 0 when not playing.
    float Time(AudioSourceId id) const;

    // The level a source is heard at by the listener now (volume, groups, distance and blend).
    float Audibility(AudioSourceId id) const;

    void SetListener(Vector3 position, Vector3 forward, Vector3 up);
    Vector3 ListenerPosition() const;

    AudioMixer& Mixer();

    // Once a frame, with the unscaled frame step: sounds keep playing while the game is paused.
    void Update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
