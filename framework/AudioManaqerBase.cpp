/*
 * Builds the mixer groups and audio sources and plays sounds and music through them. Sounds take a
 * source from a pool, or one the caller names; music alternates between two sources, so that one
 * can fade in while the other fades out. A MusicSlot pairs a source with the timer of its running
 * fade, and that timer must be cancelled before a new fade starts, or both would change the same
 * volume. The functions keep no state of their own; the caller passes in the pool and the pair.
 */
#include "framework/AudioManaqerBase.h"

#include <cmath>

#include "engine/audio/AudioServer.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "framework/GameRoot.h"

namespace audio_manaqer {

namespace {

constexpr int kFadeSteps = 20;  // a cross-fade is 20 steps of a quarter second: 5 seconds
constexpr float kFadeStep = 0.25f;
constexpr float kPoolRange = 25;

bool HasClipNamed(const engine::AudioSource* src, const std::string& name) {
    return src->clip() && src->clip()->name() == name;
}

bool PlaysClipNamed(const Source& s, const std::string& name) {
    engine::AudioSource* src = s.Get();
    return src && src->isPlaying() && HasClipNamed(src, name);
}

// Steps the source's volume by delta on every firing; the last firing can stop it.
LoginTimerPtr Fade(const Source& s, float delta, int count, bool stopAtEnd,
                   const engine::Object* owner) {
    // The callbacks ask the handle for the source on each firing, so a source that has gone in the
    // meantime is skipped.
    return GameRoot::CreateTimer(
        [s, delta] {
            if (engine::AudioSource* src = s.Get()) src->SetVolume(src->volume() + delta);
        },
        kFadeStep, count,
        [s, stopAtEnd] {
            if (engine::AudioSource* src = s.Get(); src && stopAtEnd) src->Stop();
        },
        owner);
}

void CancelFade(MusicSlot& slot) {
    GameRoot::RemoveTimer(slot.value);
    slot.value = nullptr;
}

void FadeOut(MusicSlot& slot, const engine::Object* owner) {
    engine::AudioSource* src = slot.key.Get();
    if (!src) return;
    // The step is fixed when the fade begins: from volume 0.8 it is -0.04, and 20 of them reach 0.
    // The factor 0.05 is one over kFadeSteps; change them together.
    slot.value = Fade(slot.key, -src->volume() * 0.05f, kFadeSteps, true, owner);
}

}  // namespace

std::vector<int> BuildMixer(engine::AudioMixer& mixer) {
    mixer.Clear();
    const int master = mixer.AddGroup("Master");
    const int music = mixer.AddGroup("Music", master);
    const int sound = mixer.AddGroup("Sound", master);
    const int student = mixer.AddGroup("StudentSound", master);
    // ArchivesData_SO::ApplyMixer sets volumes by these three names and does nothing while vMusic
    // is not exposed.
    mixer.ExposeVolume("vMusic", music);
    mixer.ExposeVolume("vSound", sound);
    mixer.ExposeVolume("vStudentSound", student);
    // Low sanity bends everything the player hears.
    mixer.RouteThroughFlanger(master);
    mixer.ExposeFlangerMix("FlangeDrymix");
    mixer.ExposeFlangerRate("FlangeRate");
    return {master, music, sound, student};
}

int FindGroup(const engine::AudioMixer& mixer, const std::vector<int>& groups,
              const std::string& name) {
    for (int g : groups)
        if (mixer.GroupName(g) == name) return g;
    // Reached when no listed group has the name; of several with that name the first wins.
    return engine::AudioMixer::kNoGroup;
}

void CreateSources(engine::Node* owner, int soundGroup, int musicGroup, SoundPool& sounds,
                   MusicPair& musics) {
    for (MusicSlot& slot : musics) {
        auto* src = owner->AddComponent<engine::AudioSource>();
        src->SetPlayOnAwake(false);
        src->SetOutputAudioMixerGroup(musicGroup);
        slot = MusicSlot(Source(src), nullptr);
    }
    for (size_t i = 0; i < sounds.size(); ++i) {
        // Each pooled source gets its own node because PlaySound moves the node to place a sound.
        // The music sources share the owner's.
        engine::Node* child = engine::Node::Create("Sound" + std::to_string(i + 1), owner);
        auto* src = child->AddComponent<engine::AudioSource>();
        src->SetPlayOnAwake(false);
        src->SetOutputAudioMixerGroup(soundGroup);
        src->SetMaxDistance(kPoolRange);
        sounds[i] = Source(src);
    }
}

void PlaySound(const SoundPool& sounds, const AudioPlayInfo& info) {
    Clip clip = info.cilp;
    // The path is used only when no clip is given.
    if (!clip && !info.path.empty())
        clip = ResManager::LoadAudio("Effect/" + info.path, info.cache);
    // Compares clip names and looks only in the pool, so the same sound on a source outside it
    // does not hold this one back.
    if (info.nonStackable && clip)
        for (const Source& s : sounds)
            if (PlaysClipNamed(s, clip->name())) return;
    // With the pool fully busy, FreeSource returns a playing source, and its sound is cut off.
    engine::AudioSource* source = info.source ? info.source.Get() : FreeSource(sounds);
    if (!clip || !source) return;
    Play(clip, source, info.loop, info.volume, info.speed);
    source->SetSpatialBlend(info.space);
    source->SetMaxDistance(info.range);
    // A vector shorter than 0.00001 counts as no position, and the node stays where it was.
    if (info.vector.sqrMagnitude() >= 1e-10f) source->node()->SetPosition(info.vector);
}

void PlayMusic(MusicPair& musics, const Clip& clip, float volume, float speed,
               const engine::Object* owner) {
    bool started = false;
    for (MusicSlot& slot : musics) {
        CancelFade(slot);
        engine::AudioSource* src = slot.key.Get();
        if (!src) continue;
        // Once one source has started, the other is faded out; a playing source is never chosen in
        // this pass.
        if (started || src->isPlaying()) {
            FadeOut(slot, owner);
        } else {
            // Starts silent and rises in 20 steps: a volume of 0.6 gains 0.03 each quarter second.
            Play(clip, src, true, 0, speed);
            slot.value = Fade(slot.key, volume * 0.05f, kFadeSteps, false, owner);
            started = true;
        }
    }
    if (started) return;
    // Both were playing: cut them and start again on the first.
    for (MusicSlot& slot : musics) {
        CancelFade(slot);
        if (engine::AudioSource* src = slot.key.Get()) src->Stop();
    }
    // The first source is idle after the cut, so the second call starts on it and does not recurse
    // again.
    if (musics[0].key.Get()) PlayMusic(musics, clip, volume, speed, owner);
}

void StopMusic(MusicPair& musics, float time, const engine::Object* owner) {
    // Quarter-second steps, the count rounded half to even.
    const float steps = std::isfinite(time) ? std::nearbyint(time * 4) : 0;
    for (MusicSlot& slot : musics) {
        CancelFade(slot);
        engine::AudioSource* src = slot.key.Get();
        if (!src) continue;
        // Under an eighth of a second rounds to no step at all: stop now rather than never.
        if (steps < 1) {
            src->Stop();
            continue;
        }
        // From volume 0.8 over 2 seconds this makes 8 steps of -0.1. For times between quarter
        // seconds the steps may not end exactly at 0, so the stop at the end is needed.
        slot.value =
            Fade(slot.key, -src->volume() / time * kFadeStep, static_cast<int>(steps), true, owner);
    }
}

void Stop(const SoundPool& sounds, const std::string* name) {
    for (const Source& s : sounds) {
        engine::AudioSource* src = s.Get();
        if (!src) continue;
        // A null name stops the whole pool; otherwise sources holding that clip are stopped.
        if (!name || HasClipNamed(src, *name)) src->Stop();
    }
}

void Stop(engine::AudioSource* source, const std::string& path) {
    if (!source) return;
    if (path.empty() || HasClipNamed(source, path)) source->Stop();
}

void Play(const Clip& clip, engine::AudioSource* source, bool loop, float volume, float speed) {
    // A clip already playing here is not restarted, and it also keeps its old volume, loop and
    // pitch. The source must not be null.
    if (source->isPlaying() && source->clip() == clip) return;
    source->SetVolume(volume);
    source->SetLoop(loop);
    source->SetClip(clip);
    source->SetPitch(speed);
    source->Play();
}

engine::AudioSource* FreeSource(const SoundPool& sounds) {
    // An idle source is preferred, in pool order.
    for (const Source& s : sounds)
        if (engine::AudioSource* src = s.Get(); src && !src->isPlaying()) return src;
    engine::AudioSource* pick = nullptr;
    int best = -1;
    for (const Source& s : sounds) {
        engine::AudioSource* src = s.Get();
        if (!src || !src->clip()) continue;
        // Otherwise the sound nearest its end is given up, in percent of its length: 9 of 10
        // seconds beats 30 of 60.
        const float share = src->time() / src->clip()->length() * 100;
        if (share > static_cast<float>(best)) {
            pick = src;
            // Keeps whole percents, so among nearly equal shares a later source can win: 40.2
            // replaces 40.7.
            best = static_cast<int>(share);
        }
    }
    return pick;
}

}  // namespace audio_manaqer
