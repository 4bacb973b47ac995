#pragma once
// The framework's audio service: a pool of ten effect sources, two cross-fading music sources and
// the game's mixer. All operations are static and act on the one live instance; without one they
// do nothing. The game's own audio singleton derives from it.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "framework/AudioPlayInfo.h"
#include "framework/KVP.h"
#include "framework/LoginTimer.h"
#include "framework/ResManager.h"
#include "framework/Singleton.h"

// The rules behind AudioManaqerBase, shared by every concrete audio singleton.
namespace audio_manaqer {

using Source = engine::Handle<engine::AudioSource>;
using Clip = std::shared_ptr<const engine::AudioClip>;
using MusicSlot = KVP<Source, LoginTimerPtr>;
using SoundPool = std::array<Source, 10>;
using MusicPair = std::array<MusicSlot, 2>;

// Lays out the game's mixer (groups "Music", "Sound" and "StudentSound" under "Master", their
// levels and the flanger exposed by name) and returns every group.
std::vector<int> BuildMixer(engine::AudioMixer& mixer);
// The first of groups named name, or AudioMixer::kNoGroup.
int FindGroup(const engine::AudioMixer& mixer, const std::vector<int>& groups,
              const std::string& name);
// "Sound1".."Sound10" as children of owner on the sound group; the music pair on owner itself.
void CreateSources(engine::Node* owner, int soundGroup, int musicGroup, SoundPool& sounds,
                   MusicPair& musics);

void PlaySound(const SoundPool& sounds, const AudioPlayInfo& info);
void PlayMusic(MusicPair& musics, const Clip& clip, float volume, float speed,
               const engine::Object* owner);
void StopMusic(MusicPair& musics, float time, const engine::Object* owner);
// Every pooled source when name is null, else those playing a clip of that name.
void Stop(const SoundPool& sounds, const std::string* name);
void Stop(engine::AudioSource* source, const std::string& path);
// Starts clip on source unless that very clip already plays there.
void Play(const Clip& clip, engine::AudioSource* source, bool loop, float volume, float speed);
// The first idle pooled source, else the one furthest through its clip.
engine::AudioSource* FreeSource(const SoundPool& sounds);

}  // namespace audio_manaqer

template <class T>
class AudioManaqerBase : public Singleton<T> {
public:
    audio_manaqer::SoundPool audSounds;
    audio_manaqer::MusicPair audMusics;
    engine::AudioMixer* audioMixer = nullptr;
    std::vector<int> mixerGroups;

    void Awake() override {
        Singleton<T>::Awake();
        if (!this->alive()) return;
        // Music plays on across scene loads.
        engine::SceneManager::Get().DontDestroyOnLoad(this->node());
        // Laid out at set-up so that units and settings created in the same frame find the groups.
        if (engine::AudioServer* audio = engine::AudioServer::Current()) {
            audioMixer = &audio->Mixer();
            mixerGroups = audio_manaqer::BuildMixer(*audioMixer);
        }
        audio_manaqer::CreateSources(this->node(), GetMixGroup("Sound"), GetMixGroup("Music"),
                                     audSounds, audMusics);
    }

    // A mixer group id of the audio server's mixer, or AudioMixer::kNoGroup.
    static int GetMixGroup(const std::string& name) {
        T* m = Singleton<T>::Instance();
        return m && m->audioMixer ? audio_manaqer::FindGroup(*m->audioMixer, m->mixerGroups, name)
                                  : engine::AudioMixer::kNoGroup;
    }
    static void PlaySound(const AudioPlayInfo& info) {
        if (T* m = Singleton<T>::Instance()) audio_manaqer::PlaySound(m->audSounds, info);
    }
    static void PlayMusic(const std::string& key, float volume = 1, float speed = 1) {
        PlayMusic(ResManager::LoadAudio("BGM/" + key, false), volume, speed);
    }
    static void PlayMusic(const audio_manaqer::Clip& clip, float volume = 1, float speed = 1) {
        if (T* m = Singleton<T>::Instance())
            audio_manaqer::PlayMusic(m->audMusics, clip, volume, speed, m);
    }
    static void StopMusic(float time = 5) {
        if (T* m = Singleton<T>::Instance()) audio_manaqer::StopMusic(m->audMusics, time, m);
    }
    static void Stop() {
        if (T* m = Singleton<T>::Instance()) audio_manaqer::Stop(m->audSounds, nullptr);
    }
    static void Stop(const std::string& name) {
        if (T* m = Singleton<T>::Instance()) audio_manaqer::Stop(m->audSounds, &name);
    }
    // A missing clip names nothing, so it stops nothing.
    static void Stop(const audio_manaqer::Clip& clip) {
        if (clip) Stop(clip->name());
    }
    static void Stop(engine::AudioSource* source, const std::string& path = "") {
        audio_manaqer::Stop(source, path);
    }
};
