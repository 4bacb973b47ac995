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
    static const bool hooked = [] {
        Runtime::Get().AddHook(FramePhase::BeforeRender,
                               [] { AudioSource::SyncAll(Time::unscaledDeltaTime()); });
        return true;
    }();
    (void)hooked;
}

}  // namespace

AudioSource::AudioSource() : id_(AudioServer::CreateSource()) {
    EnsureFrameHook();
    Registry().push_back(this);
}

AudioSource::~AudioSource() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    AudioServer::DestroySource(id_);
}

void AudioSource::Awake() {
    AudioServer::SetClip(id_, clip_);
    SetVolume(volume_);
    SetPitch(pitch_);
    SetLoop(loop_);
    SetSpatialBlend(spatialBlend_);
    const float authoredMax = maxDistance_;
    SetMinDistance(minDistance_);
    SetMaxDistance(authoredMax);
    if (groupName_.empty()) return;
    const int group = AudioServer::Mixer().FindGroup(groupName_);
    if (group == AudioMixer::kNoGroup)
        Log::Error("AudioSource on \"" + GetName() + "\": no mixer group named \"" + groupName_ +
                   "\"");
    else
        AudioServer::SetGroup(id_, group);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    clip_ = clip;
    AudioServer::SetClip(id_, std::move(clip));
}

void AudioSource::SetVolume(float v) {
    AudioServer::SetVolume(id_, v);
    volume_ = volume();
}

void AudioSource::SetPitch(float p) {
    AudioServer::SetPitch(id_, p);
    pitch_ = pitch();
}

void AudioSource::SetLoop(bool on) {
    AudioServer::SetLoop(id_, on);
    loop_ = on;
}

void AudioSource::SetSpatialBlend(float b) {
    AudioServer::SetSpatialBlend(id_, b);
    spatialBlend_ = spatialBlend();
}

void AudioSource::SetMinDistance(float d) {
    AudioServer::SetMinDistance(id_, d);
    minDistance_ = minDistance();
    maxDistance_ = maxDistance();
}

void AudioSource::SetMaxDistance(float d) {
    AudioServer::SetMaxDistance(id_, d);
    maxDistance_ = maxDistance();
}

void AudioSource::SetOutputAudioMixerGroup(int group) {
    AudioServer::SetGroup(id_, group);
    groupName_ = AudioServer::Mixer().GroupName(outputAudioMixerGroup());
}

void AudioSource::Play() {
    // A disabled or inactive source is silent, as the component is not live.
    if (!isActiveAndEnabled()) return;
    FollowNode();
    AudioServer::Play(id_);
}

void AudioSource::Stop() { AudioServer::Stop(id_); }
bool AudioSource::isPlaying() const { return AudioServer::IsPlaying(id_); }
float AudioSource::time() const { return AudioServer::Time(id_); }

void AudioSource::OnEnable() {
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::FollowNode() {
    if (Node* n = node()) AudioServer::SetPosition(id_, n->position());
}

void AudioSource::SyncAll(float dt) {
    AudioListener::SyncActive();
    for (AudioSource* s : Registry())
        if (s->alive()) s->FollowNode();
    AudioServer::Update(dt);
}

}  // namespace engine
