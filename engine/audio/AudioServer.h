#pragma once
// The audio server: every playing sound is a source behind a plain id, mixed here (volume, mixer
// group, distance and spatial blend) and handed to one backend chosen once at start: OpenAL Soft
// for players, or a null device for headless runs that keeps the same playing state and clock.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class AudioClip;
class AudioMixer;

using AudioSourceId = std::uint32_t;  // 0 is never handed out

class AudioServer {
public:
    enum class Backend { Null, OpenAL };

    // Picks the backend; returns the one actually running (OpenAL falls back to null, with the
    // reason logged, when no device opens). Sources that exist already carry over, stopped.
    static Backend Init(Backend backend);
    // Closes the device (the OpenAL file output is complete only after this). Sources and the mixer
    // stay; the next use runs on the null backend until Init is called again.
    static void Shutdown();
    static Backend ActiveBackend();
    // While on, the name of every clip started is kept until taken: what a run's record shows
    // was heard. Off by default, so a long game keeps no list.
    static void RecordStartedClips(bool on);
    static std::vector<std::string> TakeStartedClips();

    static AudioSourceId CreateSource();
    static void DestroySource(AudioSourceId id);
    static bool Exists(AudioSourceId id);

    // Changing the clip stops the source.
    static void SetClip(AudioSourceId id, std::shared_ptr<const AudioClip> clip);
    static const std::shared_ptr<const AudioClip>& Clip(AudioSourceId id);
    static void SetVolume(AudioSourceId id, float volume);  // clamped to [0, 1]
    static float Volume(AudioSourceId id);
    static void SetPitch(AudioSourceId id, float pitch);  // must be positive
    static float Pitch(AudioSourceId id);
    static void SetLoop(AudioSourceId id, bool loop);
    static bool Loop(AudioSourceId id);
    // 0 flat (heard the same everywhere), 1 fully positional.
    static void SetSpatialBlend(AudioSourceId id, float blend);
    static float SpatialBlend(AudioSourceId id);
    // Linear roll-off: full level up to the minimum distance, silent from the maximum on.
    static void SetMinDistance(AudioSourceId id, float distance);
    static float MinDistance(AudioSourceId id);
    static void SetMaxDistance(AudioSourceId id, float distance);
    static float MaxDistance(AudioSourceId id);
    static void SetPosition(AudioSourceId id, Vector3 position);
    static Vector3 Position(AudioSourceId id);
    // A group of Mixer(); AudioMixer::kNoGroup plays straight out.
    static void SetGroup(AudioSourceId id, int group);
    static int Group(AudioSourceId id);

    // Plays the clip from its beginning; without a clip nothing happens.
    static void Play(AudioSourceId id);
    static void Stop(AudioSourceId id);
    static bool IsPlaying(AudioSourceId id);
    // Seconds into the clip, 0 when not playing.
    static float Time(AudioSourceId id);

    // The level a source is heard at by the listener now (volume, groups, distance and blend).
    static float Audibility(AudioSourceId id);

    static void SetListener(Vector3 position, Vector3 forward, Vector3 up);
    static Vector3 ListenerPosition();

    static AudioMixer& Mixer();

    // Once a frame, with the unscaled frame step: sounds keep playing while the game is paused.
    static void Update(float dt);

    // Drops every source and the mixer layout and goes back to the null backend (tests, app exit).
    static void Reset();

private:
    struct Impl;
    static Impl& Get();
};

}  // namespace engine
