/*
 * Plays voices by giving each id one OpenAL source and each clip one shared buffer, with the
 * handles held in Impl. Open builds the device, the context and, where the driver offers it, a
 * flanger effect in an effect slot; the destructor takes them down in reverse. Start finds or
 * uploads the clip's buffer, sets the voice's parameters and plays, while Advance only frees
 * buffers whose clips are gone, since OpenAL keeps time itself. Calls for an id with no source do
 * nothing or report silence.
 */
#include "engine/audio/OpenALAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// EFX functions belong to an extension, so they are looked up at run time instead of linked. Load
// runs after the context is made current, because the addresses may depend on it.
struct Efx {
    LPALGENEFFECTS genEffects = nullptr;
    LPALDELETEEFFECTS deleteEffects = nullptr;
    LPALEFFECTI effecti = nullptr;
    LPALEFFECTF effectf = nullptr;
    LPALGENAUXILIARYEFFECTSLOTS genSlots = nullptr;
    LPALDELETEAUXILIARYEFFECTSLOTS deleteSlots = nullptr;
    LPALAUXILIARYEFFECTSLOTI sloti = nullptr;
    LPALAUXILIARYEFFECTSLOTF slotf = nullptr;

    bool Load() {
        genEffects = reinterpret_cast<LPALGENEFFECTS>(alGetProcAddress("alGenEffects"));
        deleteEffects = reinterpret_cast<LPALDELETEEFFECTS>(alGetProcAddress("alDeleteEffects"));
        effecti = reinterpret_cast<LPALEFFECTI>(alGetProcAddress("alEffecti"));
        effectf = reinterpret_cast<LPALEFFECTF>(alGetProcAddress("alEffectf"));
        genSlots = reinterpret_cast<LPALGENAUXILIARYEFFECTSLOTS>(
            alGetProcAddress("alGenAuxiliaryEffectSlots"));
        deleteSlots = reinterpret_cast<LPALDELETEAUXILIARYEFFECTSLOTS>(
            alGetProcAddress("alDeleteAuxiliaryEffectSlots"));
        sloti =
            reinterpret_cast<LPALAUXILIARYEFFECTSLOTI>(alGetProcAddress("alAuxiliaryEffectSloti"));
        slotf =
            reinterpret_cast<LPALAUXILIARYEFFECTSLOTF>(alGetProcAddress("alAuxiliaryEffectSlotf"));
        // One missing function rejects the whole set, so hasEfx alone is enough to guard each
        // later call through these pointers.
        return genEffects && deleteEffects && effecti && effectf && genSlots && deleteSlots &&
               sloti && slotf;
    }
};

struct Buffer {
    // Weak, so that the cache does not keep a clip's samples in memory after its last user lets
    // go.
    std::weak_ptr<const AudioClip> clip;
    ALuint id = 0;
};

}  // namespace

struct OpenALAudioDevice::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    Efx efx;
    bool hasEfx = false;
    ALuint effect = 0;
    ALuint slot = 0;
    std::unordered_map<AudioSourceId, ALuint> sources;
    // Clips are uploaded once; a buffer goes when its clip has gone (no source holds it by then).
    std::unordered_map<const AudioClip*, Buffer> buffers;

    // The cache is keyed by address, and a new clip may be allocated where a dead one stood. An
    // entry therefore counts only if its weak pointer still locks to this very clip; otherwise the
    // old buffer is deleted and the samples are uploaded afresh.
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = buffers.find(clip.get());
        if (it != buffers.end()) {
            if (it->second.clip.lock() == clip) return it->second.id;
            alDeleteBuffers(1, &it->second.id);
            buffers.erase(it);
        }
        Buffer b{clip, 0};
        alGenBuffers(1, &b.id);
        const ALenum format = clip->channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
        // The size is in bytes, so 88200 samples of 16 bits are passed as 176400. OpenAL copies
        // the data during the call, so the buffer does not depend on the clip's memory afterwards.
        alBufferData(b.id, format, clip->samples().data(),
                     static_cast<ALsizei>(clip->samples().size() * sizeof(std::int16_t)),
                     clip->sampleRate());
        buffers.emplace(clip.get(), b);
        return b.id;
    }

    void DropExpiredBuffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.id);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Returns 0 for an unknown id, which the callers test for before they touch OpenAL.
    ALuint Source(AudioSourceId id) const {
        auto it = sources.find(id);
        return it == sources.end() ? 0 : it->second;
    }

    void ApplyVoice(ALuint src, const Voice& v) {
        alSourcef(src, AL_GAIN, v.gain);
        alSourcef(src, AL_PITCH, v.pitch);
        alSourcei(src, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
        // The server speaks in our left-handed frame (+z ahead); OpenAL looks down -z.
        alSource3f(src, AL_POSITION, v.direction.x, v.direction.y, -v.direction.z);
        // The send is added to the direct path and does not replace it, so a flanged voice is
        // still heard dry. An unflanged voice gets the null slot, which also undoes an earlier
        // send.
        if (hasEfx)
            alSource3i(src, AL_AUXILIARY_SEND_FILTER,
                       v.flanged ? static_cast<ALint>(slot) : AL_EFFECTSLOT_NULL, 0,
                       AL_FILTER_NULL);
    }
};

namespace {
// Probing the sound backends, the system libraries print their own complaints straight to
// stderr (a machine without a sound card gets a page of them); our log line says what matters.
class QuietStderr {
public:
    // Redirects the descriptor itself, because libraries write to it without going through our
    // streams. This affects the whole process, so the object should live only as long as the
    // probe. If the original cannot be duplicated nothing is redirected, as there would be no way
    // back.
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        // Flushed before the descriptor is restored, so text still buffered from the probe goes to
        // /dev/null and does not surface later.
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }

private:
    int saved_ = -1;
};
}  // namespace

// Impl has no destructor that frees OpenAL objects, so each early return must release what has
// been made so far. Once the device object exists, its destructor takes over that duty.
std::unique_ptr<OpenALAudioDevice> OpenALAudioDevice::Open() {
    auto impl = std::make_unique<Impl>();
    {
        QuietStderr quiet;
        impl->device = alcOpenDevice(nullptr);
    }
    if (!impl->device) {
        Log::Warning("audio: no OpenAL output device could be opened");
        return nullptr;
    }
    impl->context = alcCreateContext(impl->device, nullptr);
    if (!impl->context || !alcMakeContextCurrent(impl->context)) {
        Log::Error("audio: OpenAL context could not be created");
        if (impl->context) alcDestroyContext(impl->context);
        alcCloseDevice(impl->device);
        return nullptr;
    }
    alDistanceModel(AL_NONE);
    alDopplerFactor(0);
    alListener3f(AL_POSITION, 0, 0, 0);
    // The first three numbers are the facing direction, down -z, and the last three are up.
    const ALfloat orientation[] = {0, 0, -1, 0, 1, 0};
    alListenerfv(AL_ORIENTATION, orientation);
    if (alcIsExtensionPresent(impl->device, "ALC_EXT_EFX") && impl->efx.Load()) {
        // Clears any earlier error, so that the check below judges only the effect setup.
        alGetError();
        impl->efx.genEffects(1, &impl->effect);
        impl->efx.effecti(impl->effect, AL_EFFECT_TYPE, AL_EFFECT_FLANGER);
        impl->efx.genSlots(1, &impl->slot);
        // The slot starts silent; flanged voices sound dry until SetFlanger raises the gain.
        impl->efx.slotf(impl->slot, AL_EFFECTSLOT_GAIN, 0);
        impl->efx.sloti(impl->slot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(impl->effect));
        impl->hasEfx = alGetError() == AL_NO_ERROR;
    }
    if (!impl->hasEfx)
        Log::Warning("audio: OpenAL has no flanger effect; sanity distortion is silent");
    return std::unique_ptr<OpenALAudioDevice>(new OpenALAudioDevice(std::move(impl)));
}

OpenALAudioDevice::OpenALAudioDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// The order matters: OpenAL refuses to delete a buffer still attached to a source or a slot still
// fed by one, so sources go first. The context must be released before it is destroyed, and
// destroyed before its device is closed.
OpenALAudioDevice::~OpenALAudioDevice() {
    alcMakeContextCurrent(impl_->context);
    for (auto& [id, src] : impl_->sources) {
        alSourceStop(src);
        alDeleteSources(1, &src);
    }
    for (auto& [clip, b] : impl_->buffers) alDeleteBuffers(1, &b.id);
    if (impl_->hasEfx) {
        impl_->efx.deleteSlots(1, &impl_->slot);
        impl_->efx.deleteEffects(1, &impl_->effect);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl_->context);
    alcCloseDevice(impl_->device);
}

void OpenALAudioDevice::CreateVoice(AudioSourceId id) {
    ALuint src = 0;
    alGenSources(1, &src);
    alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
    impl_->sources[id] = src;
}

void OpenALAudioDevice::DestroyVoice(AudioSourceId id) {
    ALuint src = impl_->Source(id);
    if (!src) return;
    alSourceStop(src);
    alDeleteSources(1, &src);
    impl_->sources.erase(id);
}

void OpenALAudioDevice::Start(AudioSourceId id, const std::shared_ptr<const AudioClip>& clip,
                              const Voice& voice) {
    ALuint src = impl_->Source(id);
    if (!src) return;
    // OpenAL rejects a change of buffer on a playing or paused source, so it is stopped first.
    alSourceStop(src);
    alSourcei(src, AL_BUFFER, static_cast<ALint>(impl_->BufferFor(clip)));
    impl_->ApplyVoice(src, voice);
    alSourcePlay(src);
}

void OpenALAudioDevice::Stop(AudioSourceId id) {
    ALuint src = impl_->Source(id);
    if (!src) return;
    alSourceStop(src);
    // Detaches the buffer, which could not be deleted while this source held it.
    alSourcei(src, AL_BUFFER, 0);
}

void OpenALAudioDevice::Apply(AudioSourceId id, const Voice& voice) {
    if (ALuint src = impl_->Source(id)) impl_->ApplyVoice(src, voice);
}

bool OpenALAudioDevice::IsPlaying(AudioSourceId id) const {
    ALuint src = impl_->Source(id);
    if (!src) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(src, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float OpenALAudioDevice::Time(AudioSourceId id) const {
    // A voice that has ended or was stopped reports 0, as it does on the null device.
    if (!IsPlaying(id)) return 0;
    ALfloat offset = 0;
    alGetSourcef(impl_->Source(id), AL_SEC_OFFSET, &offset);
    return offset;
}

void OpenALAudioDevice::Advance(float) { impl_->DropExpiredBuffers(); }

void OpenALAudioDevice::SetFlanger(float mix, float rate) {
    if (!impl_->hasEfx) return;
    impl_->efx.effectf(impl_->effect, AL_FLANGER_RATE, rate);
    // A slot keeps a copy of its effect, so changed settings are loaded again.
    impl_->efx.sloti(impl_->slot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(impl_->effect));
    impl_->efx.slotf(impl_->slot, AL_EFFECTSLOT_GAIN, mix);
}

}  // namespace engine
