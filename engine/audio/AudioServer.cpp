/*
 * Holds the settings of every sound source under an id, works out gain, pitch and direction from
 * them, the mixer and the listener, and passes the result to one device. Setters such as volume or
 * position change only the stored settings: a playing voice takes them up at the next Update, and
 * Play uses them at once. Sources and device voices are created and destroyed together, and a
 * change of device makes new voices for the sources that remain. Setters given an unknown id log
 * an error and change nothing, while getters quietly return a fallback.
 */
#include "engine/audio/AudioServer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/OpenALAudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Settings live here and not in the device, so they survive a change of backend. The setters keep
// minDistance at or below maxDistance, which Rolloff relies on.
struct Source {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;
    Vector3 position;
    int group = AudioMixer::kNoGroup;
};

}  // namespace

struct AudioServer::Impl {
    Backend backend = Backend::Null;
    std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
    std::unordered_map<AudioSourceId, Source> sources;
    // Starts at 1 because 0 stands for no source. Ids count up, so a destroyed source's id does
    // not pass to the next one made.
    AudioSourceId nextId = 1;
    AudioMixer mixer;
    Vector3 listenerPos;
    Vector3 listenerForward = Vector3::forward();
    Vector3 listenerUp = Vector3::up();
    float flangerMix = -1;  // what the device was last told; -1 forces the first push
    float flangerRate = -1;
    bool recording = false;
    std::vector<std::string> started;

    Source* Find(AudioSourceId id) {
        auto it = sources.find(id);
        return it == sources.end() ? nullptr : &it->second;
    }

    // `what` names the attempted action, so the log tells which call used the bad id.
    Source* FindOrComplain(AudioSourceId id, const char* what) {
        Source* s = Find(id);
        if (!s)
            Log::Error(std::string("audio: ") + what + " on source " + std::to_string(id) +
                       ", which does not exist");
        return s;
    }

    // One lookup serves the plain getters: the member pointer picks the field, and an unknown id
    // gives the fallback without logging.
    template <class M>
    M Read(AudioSourceId id, M Source::*field, M fallback) {
        const Source* s = Find(id);
        return s ? s->*field : fallback;
    }

    // Volume and blend live in [0, 1]; a value that is not a number changes nothing.
    void SetUnit(AudioSourceId id, const char* what, float Source::*field, float value) {
        if (Source* s = FindOrComplain(id, what))
            if (std::isfinite(value)) s->*field = std::clamp(value, 0.0f, 1.0f);
    }

    float Distance(const Source& s) const { return Vector3::Distance(s.position, listenerPos); }

    // Linear between the two distances: with a minimum of 2 and a maximum of 10, a source 4 away
    // gets 1 - 2/8 = 0.75. The two early returns also keep the division from dividing by zero when
    // both distances are equal.
    float Rolloff(const Source& s) const {
        const float d = Distance(s);
        if (d <= s.minDistance) return 1;
        if (d >= s.maxDistance) return 0;
        return 1 - (d - s.minDistance) / (s.maxDistance - s.minDistance);
    }

    float Audibility(const Source& s) const {
        // The blend weighs the flat level against the distance level: at blend 0.5 and roll-off
        // 0.2 it is 0.5 + 0.5 * 0.2 = 0.6, so a partly flat sound stays audible beyond its maximum
        // distance.
        const float blended = (1 - s.spatialBlend) + s.spatialBlend * Rolloff(s);
        return s.volume * mixer.GroupGain(s.group) * blended;
    }

    AudioDevice::Voice VoiceOf(const Source& s) const {
        AudioDevice::Voice v;
        v.gain = Audibility(s);
        v.pitch = s.pitch;
        v.loop = s.loop;
        v.flanged = mixer.Flanged(s.group);
        const Vector3 rel = s.position - listenerPos;
        // A flat source, or one within about 0.0001 units of the listener, keeps the default
        // direction, since so short an offset has no useful direction to normalise.
        if (s.spatialBlend > 0 && rel.sqrMagnitude() > 1e-8f) {
            // Up cross forward points right: (0, 1, 0) and (0, 0, 1) give (1, 0, 0). The dot
            // products below then turn the world offset into right, up and forward parts.
            const Vector3 right = Vector3::Cross(listenerUp, listenerForward).normalized();
            const Vector3 local = Vector3(Vector3::Dot(rel, right), Vector3::Dot(rel, listenerUp),
                                          Vector3::Dot(rel, listenerForward))
                                      .normalized();
            // A partly positional sound pans part of the way from straight ahead.
            v.direction =
                Vector3::LerpUnclamped(Vector3::forward(), local, s.spatialBlend).normalized();
        }
        return v;
    }

    // The new device knows no voices, so each existing source gets one under its old id. Nothing
    // is started here, which is why sources carry over stopped.
    void UseDevice(std::unique_ptr<AudioDevice> d, Backend b) {
        device = std::move(d);
        backend = b;
        // The mixer clamps both values to 0 or more, so -1 cannot match and the next PushFlanger
        // is sure to tell the new device.
        flangerMix = flangerRate = -1;
        for (auto& [id, s] : sources) device->CreateVoice(id);
    }

    void PushFlanger() {
        // Exact comparison is enough, as these are copies of the same floats; it spares the device
        // a call on frames where nothing changed.
        if (mixer.FlangerMix() == flangerMix && mixer.FlangerRate() == flangerRate) return;
        flangerMix = mixer.FlangerMix();
        flangerRate = mixer.FlangerRate();
        device->SetFlanger(flangerMix, flangerRate);
    }
};

AudioServer::AudioServer(Backend backend) : impl_(std::make_unique<Impl>()) { Init(backend); }

AudioServer::~AudioServer() = default;

AudioServer::Backend AudioServer::Init(Backend backend) {
    Impl& s = *impl_;
    s.device.reset();  // one OpenAL device at a time: close the old before opening the new
    std::unique_ptr<AudioDevice> device;
    // A null result means no device could be opened, and the code below then takes the null
    // backend, so ActiveBackend reports what really runs.
    if (backend == Backend::OpenAL) device = OpenALAudioDevice::Open();
    if (device) {
        s.UseDevice(std::move(device), Backend::OpenAL);
    } else {
        if (backend == Backend::OpenAL) Log::Warning("audio: falling back to silent playback");
        s.UseDevice(std::make_unique<NullAudioDevice>(), Backend::Null);
    }
    return s.backend;
}

void AudioServer::Shutdown() { Init(Backend::Null); }

AudioServer::Backend AudioServer::ActiveBackend() const { return impl_->backend; }

AudioSourceId AudioServer::CreateSource() {
    Impl& s = *impl_;
    const AudioSourceId id = s.nextId++;
    s.sources.emplace(id, Source{});
    s.device->CreateVoice(id);
    return id;
}

void AudioServer::DestroySource(AudioSourceId id) {
    Impl& s = *impl_;
    // erase returns 0 for an unknown id, so destroying a source twice does not reach the device.
    if (s.sources.erase(id)) s.device->DestroyVoice(id);
}

bool AudioServer::Exists(AudioSourceId id) const { return impl_->Find(id) != nullptr; }

void AudioServer::SetClip(AudioSourceId id, std::shared_ptr<const AudioClip> clip) {
    Impl& s = *impl_;
    Source* src = s.FindOrComplain(id, "set clip");
    if (!src) return;
    // Stopped before the swap, so the device does not go on playing a clip the source no longer
    // holds. This happens even when the same clip is set again.
    s.device->Stop(id);
    src->clip = std::move(clip);
}

const std::shared_ptr<const AudioClip>& AudioServer::Clip(AudioSourceId id) const {
    // The getter returns a reference, so the empty answer needs an object that outlives the call.
    static const std::shared_ptr<const AudioClip> none;
    const Source* src = impl_->Find(id);
    return src ? src->clip : none;
}

void AudioServer::SetVolume(AudioSourceId id, float volume) {
    impl_->SetUnit(id, "set volume", &Source::volume, volume);
}

float AudioServer::Volume(AudioSourceId id) const { return impl_->Read(id, &Source::volume, 0.0f); }

void AudioServer::SetPitch(AudioSourceId id, float pitch) {
    Source* src = impl_->FindOrComplain(id, "set pitch");
    if (!src) return;
    // Zero, negative, infinite and NaN pitches are all refused, and the source keeps its earlier
    // pitch.
    if (!(pitch > 0) || !std::isfinite(pitch)) {
        Log::Error("audio: pitch " + std::to_string(pitch) + " for source " + std::to_string(id) +
                   " is not positive; pitch left at " + std::to_string(src->pitch));
        return;
    }
    src->pitch = pitch;
}

float AudioServer::Pitch(AudioSourceId id) const { return impl_->Read(id, &Source::pitch, 1.0f); }

void AudioServer::SetLoop(AudioSourceId id, bool loop) {
    if (Source* src = impl_->FindOrComplain(id, "set loop")) src->loop = loop;
}

bool AudioServer::Loop(AudioSourceId id) const { return impl_->Read(id, &Source::loop, false); }

void AudioServer::SetSpatialBlend(AudioSourceId id, float blend) {
    impl_->SetUnit(id, "set spatial blend", &Source::spatialBlend, blend);
}

float AudioServer::SpatialBlend(AudioSourceId id) const {
    return impl_->Read(id, &Source::spatialBlend, 0.0f);
}

void AudioServer::SetMinDistance(AudioSourceId id, float distance) {
    // A minimum above the maximum lifts the maximum with it: from 1 and 500, a new minimum of 600
    // leaves both at 600. A value that is not finite changes neither.
    if (Source* src = impl_->FindOrComplain(id, "set min distance")) {
        src->minDistance = std::isfinite(distance) ? std::max(distance, 0.0f) : src->minDistance;
        src->maxDistance = std::max(src->maxDistance, src->minDistance);
    }
}

float AudioServer::MinDistance(AudioSourceId id) const {
    return impl_->Read(id, &Source::minDistance, 0.0f);
}

void AudioServer::SetMaxDistance(AudioSourceId id, float distance) {
    // The maximum cannot go below the current minimum, so set the minimum first. Going from 10 and
    // 20 to 1 and 5, maximum first would stop at 10 and stay there.
    if (Source* src = impl_->FindOrComplain(id, "set max distance"))
        src->maxDistance =
            std::isfinite(distance) ? std::max(distance, src->minDistance) : src->maxDistance;
}

float AudioServer::MaxDistance(AudioSourceId id) const {
    return impl_->Read(id, &Source::maxDistance, 0.0f);
}

void AudioServer::SetPosition(AudioSourceId id, Vector3 position) {
    if (Source* src = impl_->FindOrComplain(id, "set position")) src->position = position;
}

Vector3 AudioServer::Position(AudioSourceId id) const {
    return impl_->Read(id, &Source::position, Vector3{});
}

void AudioServer::SetGroup(AudioSourceId id, int group) {
    Impl& s = *impl_;
    Source* src = s.FindOrComplain(id, "set mixer group");
    if (!src) return;
    // Checked only now: if the mixer is cleared later, the source keeps its number, and GroupGain
    // gives 1 for it until a new group takes that id.
    if (group != AudioMixer::kNoGroup && !s.mixer.ValidGroup(group)) {
        Log::Error("audio: mixer group " + std::to_string(group) + " does not exist");
        return;
    }
    src->group = group;
}

int AudioServer::Group(AudioSourceId id) const {
    return impl_->Read(id, &Source::group, AudioMixer::kNoGroup);
}

void AudioServer::Play(AudioSourceId id) {
    Impl& s = *impl_;
    Source* src = s.FindOrComplain(id, "play");
    if (!src || !src->clip) return;
    // Pushed before the start, so a sound begun between two updates already has the current
    // flanger settings.
    s.PushFlanger();
    s.device->Start(id, src->clip, s.VoiceOf(*src));
    // Recorded whatever the gain or backend, so a clip started at volume 0 is listed too.
    if (s.recording) s.started.push_back(src->clip->name());
}

void AudioServer::RecordStartedClips(bool on) {
    Impl& s = *impl_;
    s.recording = on;
    // Cleared when switching off as well as on, so take the names before turning recording off.
    s.started.clear();
}

std::vector<std::string> AudioServer::TakeStartedClips() {
    std::vector<std::string> names;
    // Swapping with an empty list hands the names over without copying and leaves the record empty
    // for the next take.
    names.swap(impl_->started);
    return names;
}

void AudioServer::Stop(AudioSourceId id) {
    Impl& s = *impl_;
    if (s.Find(id)) s.device->Stop(id);
}

bool AudioServer::IsPlaying(AudioSourceId id) const {
    Impl& s = *impl_;
    return s.Find(id) && s.device->IsPlaying(id);
}

float AudioServer::Time(AudioSourceId id) const {
    Impl& s = *impl_;
    return s.Find(id) ? s.device->Time(id) : 0;
}

float AudioServer::Audibility(AudioSourceId id) const {
    Impl& s = *impl_;
    const Source* src = s.Find(id);
    return src ? s.Audibility(*src) : 0;
}

void AudioServer::SetListener(Vector3 position, Vector3 forward, Vector3 up) {
    Impl& s = *impl_;
    s.listenerPos = position;
    // A vector too short to normalise leaves the earlier direction in place, while the position is
    // taken regardless.
    if (forward.sqrMagnitude() > 1e-8f) s.listenerForward = forward.normalized();
    if (up.sqrMagnitude() > 1e-8f) s.listenerUp = up.normalized();
}

Vector3 AudioServer::ListenerPosition() const { return impl_->listenerPos; }

AudioMixer& AudioServer::Mixer() { return impl_->mixer; }

void AudioServer::Update(float dt) {
    Impl& s = *impl_;
    // Advanced first, so the IsPlaying tests below see each voice as it stands after this step.
    s.device->Advance(dt);
    s.PushFlanger();
    // Stopped voices are skipped, as Play builds a fresh voice from the stored settings anyway.
    for (const auto& [id, src] : s.sources)
        if (s.device->IsPlaying(id)) s.device->Apply(id, s.VoiceOf(src));
}

}  // namespace engine
