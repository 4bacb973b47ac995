/*
 * Holds a sound either as 16-bit samples given directly or as the still encoded bytes of a file.
 * Load picks a file by extension; LoadFile reads it whole, opens it once to learn channels, rate
 * and frame count, and keeps the bytes. The first call to samples() decodes them through the
 * in-memory reader and then frees them, and later calls return the stored samples. Length and
 * frame count of a loaded file come from that first opening and need no decoding.
 */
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
    // Only refers to the bytes, so the string must stay in place until the sound handle is closed.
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
        // Kept within the data so that Read never computes a negative count: from 90 of 100 bytes,
        // a seek of +20 ends at 100.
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

// Opens the bytes for reading; null with libsndfile's reason when they are not a sound it knows.
SNDFILE* Open(MemoryFile& mem, SF_INFO& info) {
    static SF_VIRTUAL_IO io{&MemoryFile::Length, &MemoryFile::Seek, &MemoryFile::Read,
                            &MemoryFile::Write, &MemoryFile::Tell};
    return sf_open_virtual(&io, SFM_READ, &info, &mem);
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(0),
      samples_(std::move(samples)) {
    if (channels_ < 1 || channels_ > 2)
        throw std::invalid_argument("audio clip '" + name_ + "': " + std::to_string(channels_) +
                                    " channels, only mono and stereo are played");
    if (sampleRate_ <= 0)
        throw std::invalid_argument("audio clip '" + name_ + "': sample rate must be positive");
    // Six stereo samples make 3 frames; five are refused. The channel check above has to come
    // first, since 0 channels would divide by zero here.
    if (samples_.empty() || samples_.size() % channels_ != 0)
        throw std::invalid_argument("audio clip '" + name_ + "': no whole frames of samples");
    frames_ = static_cast<std::int64_t>(samples_.size()) / channels_;
}

AudioClip::AudioClip(std::string name, std::string file, std::string encoded, int channels,
                     int sampleRate, std::int64_t frames)
    : name_(std::move(name)),
      file_(std::move(file)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(frames),
      encoded_(std::move(encoded)) {}

std::int64_t AudioClip::frames() const { return frames_; }

float AudioClip::length() const {
    return static_cast<float>(frames()) / static_cast<float>(sampleRate_);
}

const std::vector<std::int16_t>& AudioClip::samples() const {
    // Empty means not decoded yet: LoadFile refuses a file without frames, and the constructor
    // that takes samples refuses an empty list.
    if (samples_.empty()) Decode();
    return samples_;
}

void AudioClip::Decode() const {
    MemoryFile mem{encoded_};
    SF_INFO info{};
    sf_count_t got = 0;
    // Sized and zeroed before reading, with one value per channel in each frame, so stereo needs
    // twice the frame count. If the open fails, the whole clip is silence.
    samples_.assign(static_cast<size_t>(frames_) * channels_, 0);
    if (SNDFILE* sf = Open(mem, info)) {
        got = sf_readf_short(sf, samples_.data(), frames_);
        sf_close(sf);
    }
    // A body cut short plays its missing end as silence, so the length stays what the header said.
    if (got < frames_)
        Log::Error("audio: " + file_ + " decodes to " +
                   std::to_string(std::max<sf_count_t>(got, 0)) + " of its " +
                   std::to_string(frames_) + " frames");
    // Swapping with an empty string releases the memory, which clear() need not do. It has to
    // follow the close, as the reader refers to these bytes.
    std::string().swap(encoded_);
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
    SF_INFO info{};
    SNDFILE* sf = Open(mem, info);
    if (!sf) {
        // There is no handle to ask, so the null argument fetches libsndfile's error from the
        // failed open.
        Log::Error("audio: cannot decode " + file + ": " + sf_strerror(nullptr));
        return nullptr;
    }
    sf_close(sf);
    std::string problem;
    if (info.channels < 1 || info.channels > 2)
        problem = std::to_string(info.channels) + " channels, only mono and stereo are played";
    else if (info.frames <= 0)
        problem = "no samples";
    if (!problem.empty()) {
        Log::Error("audio: cannot use " + file + ": " + problem);
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::filesystem::path(file).stem().string(),
                                                    file, std::move(bytes), info.channels,
                                                    info.samplerate, info.frames));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& resourcePath) {
    for (const char* ext : {".wav", ".ogg", ".flac"}) {
        // The first extension that exists decides: with both .wav and .ogg present, a .wav that
        // fails to load gives null and the .ogg is not tried.
        if (!Resources::Exists(resourcePath, ext)) continue;
        auto clip = LoadFile(Resources::FileFor(resourcePath, ext));
        if (clip) clip->path_ = resourcePath;
        return clip;
    }
    return nullptr;
}

}  // namespace engine
