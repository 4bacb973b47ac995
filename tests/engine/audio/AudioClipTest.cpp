/*
 * Checks how sound clips are loaded and which ones are refused. The loading tests write small
 * sound files into a scratch folder that stands in as the resource root, then load them by
 * resource path or by full file name and read back the clip's properties or the log. The last test
 * builds clips directly from samples and expects bad arguments to throw.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tests/engine/audio/ToneFile.h"

using engine::AudioClip;
using engine::Log;

namespace {

// Points the resource root at a scratch folder for one test.
class ScratchRoot {
public:
    // The old root is saved while the members are initialised, before the body replaces it.
    explicit ScratchRoot(const std::string& name)
        : dir(audiotest::ScratchDir(name)), old_(engine::Resources::Root()) {
        engine::Resources::SetRoot(dir.string());
    }
    // Put the old root back first, so the resource root never points at a deleted folder.
    ~ScratchRoot() {
        engine::Resources::SetRoot(old_);
        std::filesystem::remove_all(dir);
    }
    const std::filesystem::path dir;

private:
    std::string old_;
};

}  // namespace

TEST(AudioClip, LoadFindsEachShippedFormatByResourcePath) {
    // The format joins a libsndfile container flag with an encoding flag.
    struct Case {
        const char* ext;
        int format;
        int channels;
    };
    const Case cases[] = {
        {".wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1},
        {".ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2},
        {".flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder, so only one file can answer to the shared name "Beep_01".
        // Adding 1 skips the dot, which gives names such as "fmtwav".
        ScratchRoot root(std::string("fmt") + (c.ext + 1));
        ASSERT_TRUE(
            audiotest::WriteTone(root.dir / "Audio/Effect" / (std::string("Beep_01") + c.ext), 0.5f,
                                 c.channels, c.format, 22050));
        // Finding the right extension must cost exactly one counted read, even though the path
        // names no extension.
        const long reads = engine::Resources::readCount();
        auto clip = AudioClip::Load("Audio/Effect/Beep_01");
        ASSERT_NE(clip, nullptr) << c.ext;
        EXPECT_EQ(engine::Resources::readCount(), reads + 1);
        EXPECT_EQ(clip->name(), "Beep_01") << c.ext;
        EXPECT_EQ(clip->path(), "Audio/Effect/Beep_01") << c.ext;
        EXPECT_EQ(clip->channels(), c.channels) << c.ext;
        EXPECT_EQ(clip->sampleRate(), 22050) << c.ext;
        EXPECT_NEAR(clip->length(), 0.5f, 0.01f) << c.ext;
    }
}

TEST(AudioClip, MissingFileIsQuietButUnusableFileSaysWhy) {
    ScratchRoot root("bad");
    const auto& dir = root.dir;
    Log::ClearLines();
    // Load returns null without logging when there is no such file, so callers can probe for
    // optional sounds.
    EXPECT_EQ(AudioClip::Load("Audio/Effect/Nothing"), nullptr);
    EXPECT_TRUE(Log::Lines().empty());

    std::ofstream(dir / "Broken.wav") << "not a sound file at all";
    EXPECT_EQ(AudioClip::LoadFile((dir / "Broken.wav").string()), nullptr);
    EXPECT_TRUE(Log::Contains("Broken.wav", engine::LogLevel::Error));

    // This file is well formed, but three channels are refused, and the log gives the count.
    ASSERT_TRUE(audiotest::WriteTone(dir / "Surround.wav", 0.1f, 3));
    EXPECT_EQ(AudioClip::LoadFile((dir / "Surround.wav").string()), nullptr);
    EXPECT_TRUE(Log::Contains("3 channels", engine::LogLevel::Error));
}

TEST(AudioClip, RejectsSamplesThatAreNotWholeFrames) {
    // Three samples over two channels make one and a half frames. No samples at all and a sample
    // rate of 0 are refused the same way.
    EXPECT_THROW(AudioClip("odd", 2, 22050, {1, 2, 3}), std::invalid_argument);
    EXPECT_THROW(AudioClip("empty", 1, 22050, {}), std::invalid_argument);
    EXPECT_THROW(AudioClip("rate", 1, 0, {1}), std::invalid_argument);
}
