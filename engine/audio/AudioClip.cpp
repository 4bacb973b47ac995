#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {

// libsndfile reads from the bytes already in memory, so every file goes through Resources.
struct MemoryFile {
    const std::string& bytes;
    sf_count_t pos = 0;

    static sf_count_t Length(void* self) {
        return static_cast<sf_count_t>(static_cast<MemoryFile*>(self)->bytes.size());
    }
    static sf_count_t Seek(sf_count_t offset, int whence, void* self) {
        auto* m = static_cast<MemoryFile*>(self);
        const sf_count_t size = Length(self);
        sf_count_t to = whence == SEEK_SET   ? offset
                        : whence == SEEK_CUR ? m->pos + offset
                                             : size + offset;
        m->pos = std::clamp<sf_count_t>(to, 0, size);
        return m->pos;
    }
    static sf_count_t Read(void* out, sf_count_t count, void* self) {
        auto* m = static_cast<MemoryFile*>(self);
        const sf_count_t n = std::min(count, Length(self) - m->pos);
        std::memcpy(out, m->bytes.data() + m->pos, static_cast<size_t>(n));
        m->pos += n;
        return n;
    }
    static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t Tell(void* self) { return static_cast<MemoryFile*>(self)->pos; }
};

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      samples_(std::move(samples)) {
    if (channels_ < 1 || channels_ > 2)
        throw std::invalid_argument("audio clip '" + name_ + "': " + std::to_string(channels_) +
                                    " channels, only mono and stereo are played");
    if (sampleRate_ <= 0)
        throw std::invalid_argument("audio clip '" + name_ + "': sample rate must be positive");
    if (samples_.empty() || samples_.size() % channels_ != 0)
        throw std::invalid_argument("audio clip '" + name_ + "': no whole frames of samples");
}

std::int64_t AudioClip::frames() const {
    return static_cast<std::int64_t>(samples_.size()) / channels_;
}

float AudioClip::length() const {
    return static_cast<float>(frames()) / static_cast<float>(sampleRate_);
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    std::string bytes;
    if (!Resources::ReadFile(file, bytes)) {
        Log::Error("audio: cannot read " + file);
        return nullptr;
    }
    MemoryFile mem{bytes};
    SF_VIRTUAL_IO io{&MemoryFile::Length, &MemoryFile::Seek, &MemoryFile::Read, &MemoryFile::Write,
                     &MemoryFile::Tell};
    SF_INFO info{};
    SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &mem);
    if (!sf) {
        Log::Error("audio: cannot decode " + file + ": " + sf_strerror(nullptr));
        return nullptr;
    }
    std::vector<std::int16_t> samples;
    std::string problem;
    if (info.channels < 1 || info.channels > 2) {
        problem = std::to_string(info.channels) + " channels, only mono and stereo are played";
    } else {
        samples.resize(static_cast<size_t>(std::max<sf_count_t>(info.frames, 0)) * info.channels);
        const sf_count_t got =
            info.frames > 0 ? sf_readf_short(sf, samples.data(), info.frames) : 0;
        if (got <= 0) problem = "no samples";
        samples.resize(static_cast<size_t>(std::max<sf_count_t>(got, 0)) * info.channels);
    }
    sf_close(sf);
    if (!problem.empty()) {
        Log::Error("audio: cannot use " + file + ": " + problem);
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::filesystem::path(file).stem().string(), info.channels,
                                       info.samplerate, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& resourcePath) {
    for (const char* ext : {".wav", ".ogg", ".flac"}) {
        if (!Resources::Exists(resourcePath, ext)) continue;
        auto clip = LoadFile(Resources::FileFor(resourcePath, ext));
        if (clip) clip->path_ = resourcePath;
        return clip;
    }
    return nullptr;
}

}  // namespace engine
