#pragma once
// A decoded sound: 16-bit interleaved samples kept in memory, shared by every source playing it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // Sounds are decoded whole at load time; clips are short effects or a few minutes of music.
    AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);

    // Decodes any file libsndfile reads. A missing file yields null silently (callers treat a
    // missing asset as none); a file that exists but cannot be decoded logs why and yields null.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& file);
    // A packaged sound by resource path without extension ("Audio/Effect/Door"), in any of the
    // formats we ship: .wav, .ogg or .flac.
    static std::shared_ptr<AudioClip> Load(const std::string& resourcePath);

    // The file's base name without folder or extension: what the game matches sounds by.
    const std::string& name() const { return name_; }
    // The resource path it was loaded from; empty for clips made in code.
    const std::string& path() const { return path_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::int64_t frames() const;
    float length() const;  // seconds at pitch 1
    const std::vector<std::int16_t>& samples() const { return samples_; }

private:
    std::string name_;
    std::string path_;
    int channels_;
    int sampleRate_;
    std::vector<std::int16_t> samples_;
};

}  // namespace engine
