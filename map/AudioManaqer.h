#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "framework/AudioManaqerBase.h"
#include "framework/EventManager.h"
#include "map/NightUnit.h"

// The game's audio singleton: the framework's sound service plus the sound waves students hear.
class AudioManaqer : public AudioManaqerBase<AudioManaqer> {
public:
    // A noise students can hear: where, how long it lives, how far it reaches.
    struct WaveInfo {
        engine::Vector3 point;
        float time = 0;
        float range = 0;
        int lastTry = 0;
        // Identity only: the maker neither hears nor fears its own wave.
        const NightUnit* origin = nullptr;
        bool decay = true;
        float minPower = 0;
        float maxPower = 1;
        float decayStrength = 1;

        // How well a unit hears it: below 0.5 faint, 0.5 and up worth going to.
        float Power(const NightUnit* unit) const;
        float Power(engine::Vector3 pos, bool earplug, const NightUnit* unit = nullptr) const;
        // How loud it is at a unit.
        float Strength(const NightUnit* unit) const;
        float Strength(engine::Vector3 pos, const NightUnit* unit = nullptr) const;
    };

    std::vector<WaveInfo> waveInfos;

    AudioManaqer() { SetExecutionOrder(100); }

    static std::vector<WaveInfo>* WaveInfos();
    static void StartWave(WaveInfo wave);
    static const WaveInfo* GetStrongestWave(const NightUnit* unit);
    static void EndWave(engine::Vector3 point);
    static void UnInit();

    void Update() override;

private:
    static void TryWave(const WaveInfo& wave);
};

template <>
struct EventPayloadText<AudioManaqer::WaveInfo> {
    static std::string Get(const AudioManaqer::WaveInfo& w);
};
