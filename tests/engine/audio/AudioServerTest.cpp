/*
 * Checks the server's playback clock, distance rolloff, gain stages and refusals without ever
 * calling Init, so no output device is opened. A test makes a source, sets it up through its id,
 * and moves time on by hand with Update. Audibility brings together the source's volume, its mixer
 * group's gain and the rolloff from the listener, which makes the loudness testable as a plain
 * number.
 */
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

// Mono at 1000 frames a second, so a clip's length in seconds comes out exactly: 1.0 gives 1000
// frames.
std::shared_ptr<AudioClip> Clip(const char* name, float seconds) {
    return std::make_shared<AudioClip>(name, 1, 1000, audiotest::Sine(seconds, 50, 1, 1000));
}

class AudioServerNull : public ::testing::Test {
protected:
    // The slack of 1e-4 keeps rounding in the summed steps from adding an extra update: Run(1.0f)
    // makes ten steps of 0.1.
    void Run(float seconds, float step = 0.1f) {
        for (float t = 0; t < seconds - 1e-4f; t += step) audio.Update(step);
    }
    AudioServer audio;  // fresh for each test
};

}  // namespace

TEST_F(AudioServerNull, PlaybackClockRunsAtPitchAndEnds) {
    auto id = audio.CreateSource();
    audio.SetClip(id, Clip("one", 1.0f));
    // At half pitch one second of updates moves the clock by 0.5. The next 1.1 seconds add 0.55,
    // which passes the end of the clip, so playback stops and the clock returns to 0.
    audio.SetPitch(id, 0.5f);
    audio.Play(id);
    Run(1.0f);
    EXPECT_TRUE(audio.IsPlaying(id));
    EXPECT_NEAR(audio.Time(id), 0.5f, 1e-4f);
    Run(1.1f);
    EXPECT_FALSE(audio.IsPlaying(id));
    EXPECT_EQ(audio.Time(id), 0.0f);
}

TEST_F(AudioServerNull, LoopWrapsAndStopRestsTheClock) {
    auto id = audio.CreateSource();
    audio.SetClip(id, Clip("loop", 1.0f));
    audio.SetLoop(id, true);
    audio.Play(id);
    // 2.5 seconds through a one second clip wrap twice and leave the clock at 0.5.
    Run(2.5f);
    EXPECT_TRUE(audio.IsPlaying(id));
    EXPECT_NEAR(audio.Time(id), 0.5f, 1e-3f);
    audio.Stop(id);
    EXPECT_FALSE(audio.IsPlaying(id));
    EXPECT_EQ(audio.Time(id), 0.0f);
    // Play always begins at the start.
    audio.Play(id);
    EXPECT_EQ(audio.Time(id), 0.0f);
}

TEST_F(AudioServerNull, NoClipPlaysNothingAndChangingClipStops) {
    auto id = audio.CreateSource();
    audio.Play(id);
    EXPECT_FALSE(audio.IsPlaying(id));
    audio.SetClip(id, Clip("a", 1.0f));
    audio.Play(id);
    audio.SetClip(id, Clip("b", 1.0f));
    EXPECT_FALSE(audio.IsPlaying(id));
    EXPECT_EQ(audio.Clip(id)->name(), "b");
}

TEST_F(AudioServerNull, LinearRolloffBlendedBySpatialBlend) {
    struct Case {
        float blend;
        float distance;
        float heard;
    };
    // Full level up to a distance of 1, then a straight fall to zero at the maximum of 25: at 13
    // that is (25 - 13) / 24 = 0.5. The blend mixes this with the undamped level, so 0.8 at 13
    // gives 0.2 * 1 + 0.8 * 0.5 = 0.6.
    const Case cases[] = {
        {1, 0, 1},  {1, 1, 1},  {1, 13, 0.5f},    {1, 25, 0},
        {1, 40, 0}, {0, 40, 1}, {0.5f, 25, 0.5f}, {0.8f, 13, 0.6f},
    };
    auto id = audio.CreateSource();
    audio.SetMaxDistance(id, 25);
    audio.SetVolume(id, 1);
    for (const Case& c : cases) {
        audio.SetSpatialBlend(id, c.blend);
        audio.SetPosition(id, Vector3(0, 0, c.distance));
        EXPECT_NEAR(audio.Audibility(id), c.heard, 1e-5f) << c.blend << " at " << c.distance;
    }
    // The listener is what distance is measured from.
    audio.SetSpatialBlend(id, 1);
    audio.SetListener(Vector3(0, 0, 40), Vector3::forward(), Vector3::up());
    // 53 - 40 is again 13 away, hence the same 0.5 as in the table.
    audio.SetPosition(id, Vector3(0, 0, 53));
    EXPECT_NEAR(audio.Audibility(id), 0.5f, 1e-5f);
}

TEST_F(AudioServerNull, VolumeAndMixerGroupScaleWhatIsHeard) {
    auto& mixer = audio.Mixer();
    const int sound = mixer.AddGroup("Sound");
    mixer.ExposeVolume("vSound", sound);
    auto id = audio.CreateSource();
    audio.SetGroup(id, sound);
    audio.SetVolume(id, 0.5f);
    // -20 dB is a factor of 0.1, and with the volume of 0.5 that leaves 0.05.
    mixer.SetFloat("vSound", -20);
    EXPECT_NEAR(audio.Audibility(id), 0.05f, 1e-5f);
    audio.SetVolume(id, 3);
    EXPECT_EQ(audio.Volume(id), 1.0f);
}

TEST_F(AudioServerNull, BadValuesAreRefusedWithTheReason) {
    auto id = audio.CreateSource();
    engine::Log::ClearLines();
    // A refused value leaves the earlier one in place, here the default pitch of 1.
    audio.SetPitch(id, 0);
    EXPECT_EQ(audio.Pitch(id), 1.0f);
    EXPECT_TRUE(engine::Log::Contains("not positive", engine::LogLevel::Error));
    audio.SetGroup(id, 9);
    EXPECT_EQ(audio.Group(id), engine::AudioMixer::kNoGroup);
    EXPECT_TRUE(engine::Log::Contains("group 9", engine::LogLevel::Error));
    // An id may outlive its source: setters then log an error and IsPlaying answers false.
    audio.DestroySource(id);
    audio.SetVolume(id, 0.2f);
    EXPECT_TRUE(engine::Log::Contains("does not exist", engine::LogLevel::Error));
    EXPECT_FALSE(audio.IsPlaying(id));
}
