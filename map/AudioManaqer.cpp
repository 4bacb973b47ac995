/*
 * Keeps the list of live noises, works out how well a unit hears each and announces them through
 * the "Wave_Stu" event. StartWave announces a wave, then adds it to waveInfos or refreshes one at
 * nearly the same spot. Update ages the waves, announces them again as they pass whole seconds and
 * drops the expired ones. Listeners may change the list during an announcement, so no reference
 * into it may be used afterwards.
 */
#include "map/AudioManaqer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Time.h"

namespace {
const bool kRegistered = engine::TypeRegistry::Component<AudioManaqer>("AudioManaqer").Done();

// A missing unit or node counts as standing at the world origin.
engine::Vector3 UnitPos(const NightUnit* unit) {
    return unit && unit->UnitNode() ? unit->UnitNode()->position() : engine::Vector3::zero();
}
}  // namespace

float AudioManaqer::WaveInfo::Power(const NightUnit* unit) const {
    return Power(UnitPos(unit), unit && unit->HasEarplug(), unit);
}

float AudioManaqer::WaveInfo::Power(engine::Vector3 pos, bool earplug,
                                    const NightUnit* unit) const {
    // Tested first, so the maker gets 0 even when minPower is higher.
    if (unit && unit == origin) return 0;
    // A wave that reaches nowhere is heard at its floor rather than as a division by zero.
    if (range <= 0) return minPower;
    const float e = earplug ? 0.5f : 1.0f;
    // At range 25 and distance 15 this gives 1 - 0.6 + 5 / 50 = 0.5, or 0.45 with an earplug,
    // before the limits apply.
    const float p =
        1 - engine::Vector3::HorizontalDistance(pos, point) / range + e * std::sqrt(range) / 50;
    return p < minPower ? minPower : std::min(p, maxPower);
}

float AudioManaqer::WaveInfo::Strength(const NightUnit* unit) const {
    return Strength(UnitPos(unit), unit);
}

float AudioManaqer::WaveInfo::Strength(engine::Vector3 pos, const NightUnit* unit) const {
    if (unit && unit == origin) return 0;
    const float d = engine::Vector3::HorizontalDistance(pos, point);
    // Range 10, distance 4 and decayStrength 0.5 give 8. At the range itself or beyond, the result
    // is 0.
    return d < range ? range - d * decayStrength : 0;
}

std::vector<AudioManaqer::WaveInfo>* AudioManaqer::WaveInfos() {
    AudioManaqer* m = Instance();
    return m ? &m->waveInfos : nullptr;
}

void AudioManaqer::TryWave(const WaveInfo& wave) {
    EventManager::Trigger<WaveInfo>("Wave_Stu", wave);
}

void AudioManaqer::StartWave(WaveInfo wave) {
    // lastTry is the next whole second to pass. A wave of 3.5 seconds starts with 3 and is
    // announced now, then on falling below 3, 2 and 1.
    wave.lastTry = static_cast<int>(std::floor(wave.time));
    // Announced before the instance is looked up, so listeners hear the wave even when nothing can
    // store it.
    TryWave(wave);
    AudioManaqer* m = Instance();
    if (!m) return;
    for (WaveInfo& live : m->waveInfos) {
        // A wave within 0.5 of a live one refreshes it instead of standing beside it, which keeps
        // repeated noises at one spot from piling up.
        if (engine::Vector3::HorizontalDistance(live.point, wave.point) <= 0.5f) {
            live.time = wave.time;
            live.range = wave.range;
            live.origin = wave.origin;
            return;
        }
    }
    m->waveInfos.push_back(wave);
}

// The result points into waveInfos and is valid only until the list changes. On a tie the older
// entry wins.
const AudioManaqer::WaveInfo* AudioManaqer::GetStrongestWave(const NightUnit* unit) {
    AudioManaqer* m = Instance();
    if (!m || m->waveInfos.empty()) return nullptr;
    const WaveInfo* best = nullptr;
    float bestScore = 0;
    for (const WaveInfo& w : m->waveInfos) {
        // With powers between 0 and 1, subtracting 99 puts the unit's own waves behind all others,
        // so one is returned only when nothing else is live.
        const float score = w.Power(unit) - (unit && w.origin == unit ? 99.0f : 0.0f);
        if (!best || score > bestScore) {
            best = &w;
            bestScore = score;
        }
    }
    return best;
}

void AudioManaqer::EndWave(engine::Vector3 point) {
    AudioManaqer* m = Instance();
    if (!m) return;
    auto& list = m->waveInfos;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const WaveInfo& w) {
                                  return engine::Vector3::HorizontalDistance(w.point, point) <=
                                         0.5f;
                              }),
               list.end());
}

void AudioManaqer::UnInit() {
    if (AudioManaqer* m = Instance()) m->waveInfos.clear();
}

void AudioManaqer::Update() {
    const float dt = engine::Time::deltaTime();
    // By index from the end: listeners may start waves (appended, aged from the next frame) or
    // empty the list while a wave is announced.
    for (size_t i = waveInfos.size(); i-- > 0;) {
        if (i >= waveInfos.size()) continue;
        WaveInfo& w = waveInfos[i];
        w.time -= dt;
        if (w.time <= 0) {
            waveInfos.erase(waveInfos.begin() + static_cast<long>(i));
            continue;
        }
        if (w.time < static_cast<float>(w.lastTry)) {
            --w.lastTry;
            // Each repeat reaches a tenth less far: 10, then 9, then 8.1.
            if (w.decay) w.range *= 0.9f;
            // A listener that grows or clears the list would leave w dangling, so a copy is sent
            // and w is not touched again.
            const WaveInfo copy = w;
            TryWave(copy);
        }
    }
}

std::string EventPayloadText<AudioManaqer::WaveInfo>::Get(const AudioManaqer::WaveInfo& w) {
    std::ostringstream s;
    s << "point (" << w.point.x << ", " << w.point.y << ", " << w.point.z << ") time " << w.time
      << " range " << w.range;
    return s.str();
}
