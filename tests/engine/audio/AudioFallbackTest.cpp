#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioServer.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/ToneFile.h"

using engine::AudioServer;

namespace {
// OpenAL reads its driver list once, at its first use, so it must be set before any test runs.
const bool kNoDriver = [] { return ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1) == 0; }();
}  // namespace

TEST(AudioFallback, WithoutAnOutputDeviceTheGameRunsSilentButTimed) {
    ASSERT_TRUE(kNoDriver);
    AudioServer audio;
    auto id = audio.CreateSource();
    audio.SetClip(
        id, std::make_shared<engine::AudioClip>("c", 1, 1000, audiotest::Sine(1, 50, 1, 1000)));
    audio.Play(id);
    engine::Log::ClearLines();
    EXPECT_EQ(audio.Init(AudioServer::Backend::OpenAL), AudioServer::Backend::Null);
    // A machine without sound is no fault of the game: a warning, not an error.
    EXPECT_TRUE(engine::Log::Contains("no OpenAL output device", engine::LogLevel::Warning));
    EXPECT_FALSE(engine::Log::Contains("no OpenAL output device", engine::LogLevel::Error));
    // The source carried over, stopped, and still works.
    EXPECT_FALSE(audio.IsPlaying(id));
    audio.Play(id);
    audio.Update(0.25f);
    EXPECT_NEAR(audio.Time(id), 0.25f, 1e-5f);
}
