#pragma once
// One request to play a sound effect through the audio service.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

struct AudioPlayInfo {
    // Clip name under the effect folder ("Audio/Effect/").
    std::string path;
    bool cache = true;
    // Played instead of path when set.
    std::shared_ptr<const engine::AudioClip> cilp;
    // Plays on this source instead of a pooled one.
    engine::Handle<engine::AudioSource> source;
    float volume = 1;
    float speed = 1;  // pitch
    bool loop = false;
    float space = 0;  // spatial blend: 0 flat, 1 fully positional
    // Where to move the source; zero leaves it where it is.
    engine::Vector3 vector;
    float range = 20;  // maximum hearing distance
    // Skipped when the same clip already plays in the pool.
    bool nonStackable = false;
};
