/*
 * Ties a component on a node to one source on the audio server: authored fields go to the server
 * in Awake, and setters such as volume store the value the server accepted. The source id comes
 * from the server current at construction and is used only while that server is still current;
 * without it, values like volume are just kept locally and nothing sounds. Once a frame, before
 * rendering, a single hook passes on the listener's pose, moves live sources to their nodes and
 * updates the server.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

// A clip is authored by its resource path; one that names no sound file is an authoring error.
template <>
struct FieldCodec<std::shared_ptr<const AudioClip>> {
    // Null is a valid way to author no clip. When a path fails to load, `v` is left null and the
    // error is reported under the field's key.
    static bool Read(const Json& j, std::shared_ptr<const AudioClip>& v, ReadContext& ctx,
                     const std::string& key) {
        if (j.isNull()) {
            v.reset();
            return true;
        }
        if (!j.isString())
            return ctx.Fail(key, std::string("expected a sound path, found ") + j.typeName());
        v = AudioClip::Load(j.asString());
        return v ? true : ctx.Fail(key, "no sound file \"" + j.asString() + "\"");
    }
    static Json Write(const std::shared_ptr<const AudioClip>& v) {
        return v ? Json(v->path()) : Json();
    }
};

// The mixer group is authored by name because ids depend on the order groups are added; Awake
// looks the name up.
const bool AudioSource::registered_ = TypeRegistry::Component<AudioSource>("AudioSource")
                                          .Field("clip", &AudioSource::clip_)
                                          .Field("volume", &AudioSource::volume_)
                                          .Field("pitch", &AudioSource::pitch_)
                                          .Field("loop", &AudioSource::loop_)
                                          .Field("spatialBlend", &AudioSource::spatialBlend_)
                                          .Field("minDistance", &AudioSource::minDistance_)
                                          .Field("maxDistance", &AudioSource::maxDistance_)
                                          .Field("playOnAwake", &AudioSource::playOnAwake_)
                                          .Field("outputAudioMixerGroup", &AudioSource::groupName_)
                                          .Done();

namespace {

std::vector<AudioSource*>& Registry() {
    static auto* sources = new std::vector<AudioSource*>;  // outlives sources destroyed at exit
    return *sources;
}

// The frame hook goes in with the first source, so any program with sources hears them move.
void EnsureFrameHook() {
    // A local static is initialised once, so however many sources are made, SyncAll is hooked once
    // and the server's clock does not run several times a frame.
    static const bool hooked = [] {
        Runtime::Get().AddHook(FramePhase::BeforeRender,
                               [] { AudioSource::SyncAll(Time::unscaledDeltaTime()); });
        return true;
    }();
    (void)hooked;
}

}  // namespace

AudioSource::AudioSource() {
    // Without a server here id_ stays 0, and this component remains silent even if a server starts
    // later.
    if (AudioServer* s = AudioServer::Current()) {
        id_ = s->CreateSource();
        // Each server counts its ids from 1, so the serial is what keeps this id from reaching
        // another server's source of the same number.
        server_ = s->serial();
    }
    EnsureFrameHook();
    Registry().push_back(this);
}

AudioSource::~AudioSource() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    if (AudioServer* s = Server()) s->DestroySource(id_);
}

// Going through the setters brings the fields into range: an authored volume of 3 becomes 1 in
// both the server and volume_.
void AudioSource::Awake() {
    AudioServer* s = Server();
    if (s) s->SetClip(id_, clip_);
    SetVolume(volume_);
    SetPitch(pitch_);
    SetLoop(loop_);
    SetSpatialBlend(spatialBlend_);
    // SetMinDistance overwrites maxDistance_ with the server's value. With 5 and 20 authored, the
    // server still holds its default 500, so the 20 would be lost if it were not saved here.
    const float authoredMax = maxDistance_;
    SetMinDistance(minDistance_);
    SetMaxDistance(authoredMax);
    // A source with no group name, or with one the mixer does not know, still plays, straight out.
    if (groupName_.empty() || !s) return;
    const int group = s->Mixer().FindGroup(groupName_);
    if (group == AudioMixer::kNoGroup)
        Log::Error("AudioSource on \"" + GetName() + "\": no mixer group named \"" + groupName_ +
                   "\"");
    else
        s->SetGroup(id_, group);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Copied before the move below, and kept even when there is no server.
    clip_ = clip;
    if (AudioServer* s = Server()) s->SetClip(id_, std::move(clip));
}

void AudioSource::SetVolume(float v) {
    Keep(&AudioServer::SetVolume, &AudioServer::Volume, volume_, v);
}

void AudioSource::SetPitch(float p) {
    // A refused pitch is replaced by the server's earlier one when Keep reads it back, so pitch_
    // does not hold a value that is not in use.
    Keep(&AudioServer::SetPitch, &AudioServer::Pitch, pitch_, p);
}

void AudioSource::SetLoop(bool on) {
    if (AudioServer* s = Server()) s->SetLoop(id_, on);
    loop_ = on;
}

void AudioSource::SetSpatialBlend(float b) {
    Keep(&AudioServer::SetSpatialBlend, &AudioServer::SpatialBlend, spatialBlend_, b);
}

void AudioSource::SetMinDistance(float d) {
    Keep(&AudioServer::SetMinDistance, &AudioServer::MinDistance, minDistance_, d);
    // Raising the minimum may have lifted the server's maximum, so the field is read again.
    // Without a server maxDistance() returns the field itself and nothing changes.
    maxDistance_ = maxDistance();
}

void AudioSource::SetMaxDistance(float d) {
    Keep(&AudioServer::SetMaxDistance, &AudioServer::MaxDistance, maxDistance_, d);
}

void AudioSource::SetOutputAudioMixerGroup(int group) {
    AudioServer* s = Server();
    if (!s) return;
    s->SetGroup(id_, group);
    // Named after the group the server ended up with, so a refused id does not put a wrong name
    // here; kNoGroup gives an empty name.
    groupName_ = s->Mixer().GroupName(outputAudioMixerGroup());
}

void AudioSource::Play() {
    // A disabled or inactive source is silent, as the component is not live.
    if (!isActiveAndEnabled()) return;
    // Moved now because the node may have moved since the last SyncAll, and the first gain and
    // direction are computed inside Play.
    FollowNode();
    if (AudioServer* s = Server()) s->Play(id_);
}

void AudioSource::Stop() {
    if (AudioServer* s = Server()) s->Stop(id_);
}
bool AudioSource::isPlaying() const {
    const AudioServer* s = Server();
    return s && s->IsPlaying(id_);
}
float AudioSource::time() const { return Read(&AudioServer::Time, 0.0f); }

void AudioSource::OnEnable() {
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::FollowNode() {
    AudioServer* s = Server();
    // A source without a node stays at the position it last had.
    if (Node* n = node(); n && s) s->SetPosition(id_, n->position());
}

void AudioSource::SyncAll(float dt) {
    // Listener first, then sources, then the server: Update computes gain and direction from these
    // positions, and running it earlier would leave voices a frame behind.
    AudioListener::SyncActive();
    for (AudioSource* s : Registry())
        if (s->alive()) s->FollowNode();
    // Called once, outside the loop, so the server advances by dt a single time, even when no
    // source is live.
    if (AudioServer* server = AudioServer::Current()) server->Update(dt);
}

}  // namespace engine
