/*
 * Makes sine tones in memory, writes them to disk through libsndfile and provides empty scratch
 * directories for them. WriteTone takes its samples from Sine, so a clip built in memory and a
 * file hold the same kind of signal.
 */
#pragma once
// Small sound files made on the spot, so the tests need no shipped assets.
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace audiotest {

// Samples are interleaved, with the same value in each channel of a frame. A part frame is cut
// off: 0.25 seconds at 22050 gives 5512 frames. The peak of 12000 stays well inside 16 bits, so
// the cast cannot overflow.
inline std::vector<std::int16_t> Sine(float seconds, float hz, int channels = 1, int rate = 22050) {
    const int frames = static_cast<int>(seconds * rate);
    std::vector<std::int16_t> s(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[static_cast<size_t>(i) * channels + c] =
                static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * hz * i / rate));
    return s;
}

// format e.g. SF_FORMAT_WAV | SF_FORMAT_PCM_16; returns false when libsndfile refuses.
inline bool WriteTone(const std::filesystem::path& path, float seconds, int channels = 1,
                      int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16, int rate = 22050) {
    // sf_open does not create missing directories.
    std::filesystem::create_directories(path.parent_path());
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.string().c_str(), SFM_WRITE, &info);
    if (!f) return false;
    const auto s = Sine(seconds, 440, channels, rate);
    // This call counts frames, not samples, hence the division by the channel count.
    sf_writef_short(f, s.data(), static_cast<sf_count_t>(s.size() / channels));
    sf_close(f);
    return true;
}

// The process id keeps test programs running at the same time apart. Whatever is already at the
// path is deleted, and removing the directory afterwards is left to the caller.
inline std::filesystem::path ScratchDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("wendry_audio_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace audiotest
