#pragma once
// A sound on a node: it plays from where its node is. Enabling it restarts its clip when it plays
// on awake; disabling it stops the sound. Templates author it as
//   {"type": "AudioSource", "clip": "Audio/Effect/Shower", "volume": 1, "pitch": 1, "loop": false,
//    "spatialBlend": 0, "minDistance": 1, "maxDistance": 500, "playOnAwake": true,
//    "outputAudioMixerGroup": "Sound"}
#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioServer.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    AudioSourceId id() const { return id_; }

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float volume() const { return Read(&AudioServer::Volume, volume_); }
    void SetVolume(float v);
    float pitch() const { return Read(&AudioServer::Pitch, pitch_); }
    void SetPitch(float p);
    bool loop() const { return loop_; }
    void SetLoop(bool on);
    float spatialBlend() const { return Read(&AudioServer::SpatialBlend, spatialBlend_); }
    void SetSpatialBlend(float b);
    float minDistance() const { return Read(&AudioServer::MinDistance, minDistance_); }
    void SetMinDistance(float d);
    float maxDistance() const { return Read(&AudioServer::MaxDistance, maxDistance_); }
    void SetMaxDistance(float d);
    // A group of the server's mixer, or AudioMixer::kNoGroup.
    int outputAudioMixerGroup() const { return Read(&AudioServer::Group, AudioMixer::kNoGroup); }
    void SetOutputAudioMixerGroup(int group);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

    void Play();
    void Stop();
    bool isPlaying() const;
    float time() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Moves every live source to its node and runs the server for this frame.
    static void SyncAll(float dt);

private:
    void FollowNode();
    // The server holding this source; null when none ran as it was made, or once that one is not
    // current.
    AudioServer* Server() const { return id_ ? AudioServer::CurrentIf(server_) : nullptr; }
    // The server's live value, or `otherwise` without a server.
    template <class V>
    V Read(V (AudioServer::*get)(AudioSourceId) const, V otherwise) const {
        const AudioServer* s = Server();
        return s ? (s->*get)(id_) : otherwise;
    }
    // Hands the value to the server and keeps what it took; without a server keeps it as given.
    template <class V>
    void Keep(void (AudioServer::*set)(AudioSourceId, V),
              V (AudioServer::*get)(AudioSourceId) const, V& field, V value) {
        AudioServer* s = Server();
        if (s) (s->*set)(id_, value);
        field = s ? (s->*get)(id_) : value;
    }

    AudioSourceId id_ = 0;
    std::uint64_t server_ = 0;  // serial of the server that gave out id_
    // What a template authors; the server holds the live values once the source wakes.
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    float spatialBlend_ = 0;
    float minDistance_ = 1;
    float maxDistance_ = 500;
    bool playOnAwake_ = true;
    std::string groupName_;
    static const bool registered_;
};

}  // namespace engine
