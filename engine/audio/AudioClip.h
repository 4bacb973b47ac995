#pragma once
// A sound as 16-bit interleaved samples kept in memory, shared by every source playing it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);

    // Reads any file libsndfile reads; its header is checked at once, its samples are decoded whole
    // the first time a device asks for them (a silent device never does). A missing file yields null silently (callers treat a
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
    const std::vector<std::int16_t>& samples() const;

private:
    AudioClip(std::string name, std::string file, std::string encoded, int channels, int sampleRate,
              std::int64_t frames);
    void Decode() const;

    std::string name_;
    std::string path_;
    std::string file_;
    int channels_;
    int sampleRate_;
    std::int64_t frames_;
    // The file's bytes until the first decode, then the samples.
    mutable std::string encoded_;
    mutable std::vector<std::int16_t> samples_;
};

}  // namespace engine
