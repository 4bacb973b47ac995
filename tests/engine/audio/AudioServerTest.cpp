#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioServer.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/ToneFile.h"

using engine::AudioClip;
using engine::AudioServer;
using engine::Vector3;

namespace {

std::shared_ptr<AudioClip> Clip(const char* name, float seconds) {
    return std::make_shared<AudioClip>(name, 1, 1000, audiotest::Sine(seconds, 50, 1, 1000));
}

class AudioServerNull : public ::testing::Test {
protected:
    void SetUp() override { AudioServer::Reset(); }
    void TearDown() override { AudioServer::Reset(); }
    void Run(float seconds, float step = 0.1f) {
        for (float t = 0; t < seconds - 1e-4f; t += step) AudioServer::Update(step);
    }
};

}  // namespace

TEST_F(AudioServerNull, PlaybackClockRunsAtPitchAndEnds) {
    auto id = AudioServer::CreateSource();
    AudioServer::SetClip(id, Clip("one", 1.0f));
    AudioServer::SetPitch(id, 0.5f);
    AudioServer::Play(id);
    Run(1.0f);
    EXPECT_TRUE(AudioServer::IsPlaying(id));
    EXPECT_NEAR(AudioServer::Time(id), 0.5f, 1e-4f);
    Run(1.1f);
    EXPECT_FALSE(AudioServer::IsPlaying(id));
    EXPECT_EQ(AudioServer::Time(id), 0.0f);
}

TEST_F(AudioServerNull, LoopWrapsAndStopRestsTheClock) {
    auto id = AudioServer::CreateSource();
    AudioServer::SetClip(id, Clip("loop", 1.0f));
    AudioServer::SetLoop(id, true);
    AudioServer::Play(id);
    Run(2.5f);
    EXPECT_TRUE(AudioServer::IsPlaying(id));
    EXPECT_NEAR(AudioServer::Time(id), 0.5f, 1e-3f);
    AudioServer::Stop(id);
    EXPECT_FALSE(AudioServer::IsPlaying(id));
    EXPECT_EQ(AudioServer::Time(id), 0.0f);
    // Play always begins at the start.
    AudioServer::Play(id);
    EXPECT_EQ(AudioServer::Time(id), 0.0f);
}

TEST_F(AudioServerNull, NoClipPlaysNothingAndChangingClipStops) {
    auto id = AudioServer::CreateSource();
    AudioServer::Play(id);
    EXPECT_FALSE(AudioServer::IsPlaying(id));
    AudioServer::SetClip(id, Clip("a", 1.0f));
    AudioServer::Play(id);
    AudioServer::SetClip(id, Clip("b", 1.0f));
    EXPECT_FALSE(AudioServer::IsPlaying(id));
    EXPECT_EQ(AudioServer::Clip(id)->name(), "b");
}

TEST_F(AudioServerNull, LinearRolloffBlendedBySpatialBlend) {
    struct Case {
        float blend;
        float distance;
        float heard;
    };
    const Case cases[] = {
        {1, 0, 1},  {1, 1, 1},  {1, 13, 0.5f},    {1, 25, 0},
        {1, 40, 0}, {0, 40, 1}, {0.5f, 25, 0.5f}, {0.8f, 13, 0.6f},
    };
    auto id = AudioServer::CreateSource();
    AudioServer::SetMaxDistance(id, 25);
    AudioServer::SetVolume(id, 1);
    for (const Case& c : cases) {
        AudioServer::SetSpatialBlend(id, c.blend);
        AudioServer::SetPosition(id, Vector3(0, 0, c.distance));
        EXPECT_NEAR(AudioServer::Audibility(id), c.heard, 1e-5f) << c.blend << " at " << c.distance;
    }
    // The listener is what distance is measured from.
    AudioServer::SetSpatialBlend(id, 1);
    AudioServer::SetListener(Vector3(0, 0, 40), Vector3::forward(), Vector3::up());
    AudioServer::SetPosition(id, Vector3(0, 0, 53));
    EXPECT_NEAR(AudioServer::Audibility(id), 0.5f, 1e-5f);
}

TEST_F(AudioServerNull, VolumeAndMixerGroupScaleWhatIsHeard) {
    auto& mixer = AudioServer::Mixer();
    const int sound = mixer.AddGroup("Sound");
    mixer.ExposeVolume("vSound", sound);
    auto id = AudioServer::CreateSource();
    AudioServer::SetGroup(id, sound);
    AudioServer::SetVolume(id, 0.5f);
    mixer.SetFloat("vSound", -20);
    EXPECT_NEAR(AudioServer::Audibility(id), 0.05f, 1e-5f);
    AudioServer::SetVolume(id, 3);
    EXPECT_EQ(AudioServer::Volume(id), 1.0f);
}

TEST_F(AudioServerNull, BadValuesAreRefusedWithTheReason) {
    auto id = AudioServer::CreateSource();
    engine::Log::ClearLines();
    AudioServer::SetPitch(id, 0);
    EXPECT_EQ(AudioServer::Pitch(id), 1.0f);
    EXPECT_TRUE(engine::Log::Contains("not positive", engine::LogLevel::Error));
    AudioServer::SetGroup(id, 9);
    EXPECT_EQ(AudioServer::Group(id), engine::AudioMixer::kNoGroup);
    EXPECT_TRUE(engine::Log::Contains("group 9", engine::LogLevel::Error));
    AudioServer::DestroySource(id);
    AudioServer::SetVolume(id, 0.2f);
    EXPECT_TRUE(engine::Log::Contains("does not exist", engine::LogLevel::Error));
    EXPECT_FALSE(AudioServer::IsPlaying(id));
}
