// Real output through OpenAL Soft's file writer: what a player would hear, captured in a wav.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioServer.h"
#include "tests/engine/audio/ToneFile.h"

using engine::AudioServer;
using Clock = std::chrono::steady_clock;

namespace {

const std::filesystem::path kDir = audiotest::ScratchDir("wave");
const std::filesystem::path kOut = kDir / "out.wav";

// OpenAL reads its configuration once, at its first use: point it at the file writer before then.
const bool kConfigured = [] {
    std::ofstream(kDir / "alsoft.conf")
        << "[general]\nfrequency = 44100\nchannels = stereo\n[wave]\nfile = " << kOut.string()
        << "\n";
    return ::setenv("ALSOFT_CONF", (kDir / "alsoft.conf").c_str(), 1) == 0 &&
           ::setenv("ALSOFT_DRIVERS", "wave", 1) == 0;
}();

// Runs frames for a stretch of real time, as the game loop would.
void RunFor(AudioServer& audio, float seconds) {
    const auto end = Clock::now() + std::chrono::duration<float>(seconds);
    while (Clock::now() < end) {
        audio.Update(0.01f);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

struct Recording {
    std::vector<float> mono;
    int rate = 0;
    // Root mean square over [from, to) seconds of the file.
    float Rms(float from, float to) const {
        const size_t a = static_cast<size_t>(from * rate),
                     b = std::min(mono.size(), static_cast<size_t>(to * rate));
        double sum = 0;
        for (size_t i = a; i < b; ++i) sum += mono[i] * mono[i];
        return b > a ? static_cast<float>(std::sqrt(sum / (b - a))) : -1.0f;
    }
};

Recording Read(const std::filesystem::path& path) {
    Recording r;
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return r;
    std::vector<float> frames(static_cast<size_t>(info.frames) * info.channels);
    sf_readf_float(f, frames.data(), info.frames);
    sf_close(f);
    r.rate = info.samplerate;
    for (sf_count_t i = 0; i < info.frames; ++i)
        r.mono.push_back(frames[static_cast<size_t>(i) * info.channels]);
    return r;
}

float Since(Clock::time_point start) {
    return std::chrono::duration<float>(Clock::now() - start).count();
}

}  // namespace

TEST(AudioWaveOutput, PlayingClipIsInTheFileAndStoppedOneIsNot) {
    ASSERT_TRUE(kConfigured);
    AudioServer audio;
    const auto opened = Clock::now();
    ASSERT_EQ(audio.Init(AudioServer::Backend::OpenAL), AudioServer::Backend::OpenAL);

    auto tone = std::make_shared<engine::AudioClip>("Tone", 1, 22050, audiotest::Sine(0.25f, 440));
    auto playing = audio.CreateSource();
    audio.SetClip(playing, tone);
    audio.SetLoop(playing, true);
    // Through the flanger too, so its effect slot is part of what is heard.
    auto& mixer = audio.Mixer();
    const int master = mixer.AddGroup("Master");
    mixer.RouteThroughFlanger(master);
    mixer.ExposeFlangerMix("FlangeDrymix");
    mixer.ExposeFlangerRate("FlangeRate");
    mixer.SetFloat("FlangeDrymix", 0.5f);
    mixer.SetFloat("FlangeRate", 1);
    audio.SetGroup(playing, master);
    auto stopped = audio.CreateSource();
    audio.SetClip(stopped, tone);

    RunFor(audio, 0.4f);
    const float playAt = Since(opened);
    audio.Play(playing);
    audio.Play(stopped);
    audio.Stop(stopped);
    RunFor(audio, 0.8f);
    EXPECT_TRUE(audio.IsPlaying(playing));
    EXPECT_FALSE(audio.IsPlaying(stopped));
    const float stopAt = Since(opened);
    audio.Stop(playing);
    RunFor(audio, 0.8f);
    const float closeAt = Since(opened);
    audio.Shutdown();

    const Recording rec = Read(kOut);
    ASSERT_GT(rec.rate, 0) << "no file written at " << kOut;
    ASSERT_GT(rec.mono.size() / static_cast<float>(rec.rate), closeAt - 0.3f);
    // The writer runs on its own clock, so each stretch is judged away from its edges.
    EXPECT_LT(rec.Rms(0.05f, playAt - 0.1f), 1e-4f) << "sound before anything played";
    EXPECT_GT(rec.Rms(playAt + 0.2f, stopAt - 0.2f), 0.1f) << "the playing clip is not in the file";
    EXPECT_LT(rec.Rms(stopAt + 0.3f, closeAt - 0.1f), 1e-4f) << "sound after the clip was stopped";
    std::filesystem::remove_all(kDir);
}
