/*
 * Checks the audio manager base: a pool of ten sources for sounds, a pair of sources for music,
 * and the mixer groups they feed. Each test gets a new audio server, a scratch resource folder and
 * a manager next to a live game root, then calls the static functions and inspects the sources.
 * Sounds take a pool source unless the request names its own, while music fades between the two
 * music sources as frames pass. Fades advance in quarter-second steps, so the tests count frames
 * of that length.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/AudioServer.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "framework/AudioManaqerBase.h"
#include "framework/GameRoot.h"
#include "tests/engine/audio/ToneFile.h"

using engine::AudioSource;
using engine::Node;
using engine::Runtime;
using engine::Vector3;

namespace {

// The class passes itself as the template argument, so the static calls below reach the instance
// of this type.
class TestAudio : public AudioManaqerBase<TestAudio> {};

std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
    // The clip is generated in memory as a mono tone at 1000 samples a second, so its length is
    // known and no file is needed.
    return std::make_shared<engine::AudioClip>(name, 1, 1000,
                                               audiotest::Sine(seconds, 50, 1, 1000));
}

class AudioManaqerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Get().Reset();
        dir = audiotest::ScratchDir("manaqer");
        // The resource root is static, so the old one is kept and put back in TearDown for tests
        // that run later.
        oldRoot = engine::Resources::Root();
        engine::Resources::SetRoot(dir.string());
        Node::Create("GameRoot")->AddComponent<GameRoot>();
        audio = Node::Create("Audio")->AddComponent<TestAudio>();
    }
    void TearDown() override {
        // The runtime is reset before the folder is removed, and the server, being a member,
        // outlives both steps.
        Runtime::Get().Reset();
        engine::Resources::SetRoot(oldRoot);
        std::filesystem::remove_all(dir);
    }
    // Frames of a quarter second: one fade step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Runtime::Step(0.25f);
    }
    int PlayingInPool() const {
        int n = 0;
        for (auto& s : audio->audSounds) n += s->isPlaying();
        return n;
    }
    AudioSource* Music(int i) const { return audio->audMusics[i].key.Get(); }
    static AudioPlayInfo Info(std::shared_ptr<engine::AudioClip> clip) {
        AudioPlayInfo info;
        info.cilp = std::move(clip);
        return info;
    }

    engine::AudioServer server;  // fresh for each test, made before the manager's sources
    std::filesystem::path dir;
    std::string oldRoot;
    TestAudio* audio = nullptr;
};

}  // namespace

TEST_F(AudioManaqerTest, SetUpBuildsThePoolTheMusicPairAndTheMixer) {
    const int sound = TestAudio::GetMixGroup("Sound");
    const int music = TestAudio::GetMixGroup("Music");
    EXPECT_NE(sound, engine::AudioMixer::kNoGroup);
    EXPECT_NE(music, engine::AudioMixer::kNoGroup);
    EXPECT_NE(TestAudio::GetMixGroup("StudentSound"), engine::AudioMixer::kNoGroup);
    // A name the mixer does not have gives kNoGroup.
    EXPECT_EQ(TestAudio::GetMixGroup("Voices"), engine::AudioMixer::kNoGroup);
    for (size_t i = 0; i < audio->audSounds.size(); ++i) {
        AudioSource* s = audio->audSounds[i].Get();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->node()->name(), "Sound" + std::to_string(i + 1));
        EXPECT_EQ(s->node()->parent(), audio->node());
        EXPECT_EQ(s->outputAudioMixerGroup(), sound);
        EXPECT_EQ(s->maxDistance(), 25);
    }
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(Music(i), nullptr);
        EXPECT_EQ(Music(i)->node(), audio->node());
        EXPECT_EQ(Music(i)->outputAudioMixerGroup(), music);
    }
    for (const char* p : {"vMusic", "vSound", "vStudentSound", "FlangeDrymix", "FlangeRate"})
        EXPECT_TRUE(audio->audioMixer->SetFloat(p, 0)) << p;
}

TEST_F(AudioManaqerTest, EffectByPathPlaysOnAFreeSourceWithItsSettings) {
    // The request gives only the bare name. The folder Audio/Effect and the extension are added on
    // the way to the file.
    ASSERT_TRUE(audiotest::WriteTone(dir / "Audio/Effect/Knock.wav", 1.0f));
    AudioPlayInfo info;
    info.path = "Knock";
    info.volume = 0.6f;
    info.speed = 0.8f;
    info.space = 0.9f;
    info.range = 40;
    info.vector = Vector3(4, 0, 2);
    TestAudio::PlaySound(info);
    AudioSource* s = audio->audSounds[0].Get();
    ASSERT_TRUE(s->isPlaying());
    EXPECT_EQ(s->clip()->name(), "Knock");
    EXPECT_FLOAT_EQ(s->volume(), 0.6f);
    EXPECT_FLOAT_EQ(s->pitch(), 0.8f);
    EXPECT_FLOAT_EQ(s->spatialBlend(), 0.9f);
    EXPECT_FLOAT_EQ(s->maxDistance(), 40);
    EXPECT_EQ(s->node()->position(), Vector3(4, 0, 2));

    // A zero vector leaves the source where it was.
    info.vector = Vector3::zero();
    TestAudio::PlaySound(info);
    // No frame has passed, so the first source is still busy and the second sound lands on the
    // next one.
    EXPECT_EQ(audio->audSounds[1]->node()->position(), Vector3::zero());
}

TEST_F(AudioManaqerTest, NonStackableSkipsAClipAlreadyPlayingInThePool) {
    auto clip = Clip("Alarm", 2);
    AudioPlayInfo info = Info(clip);
    TestAudio::PlaySound(info);
    info.nonStackable = true;
    // The flag counts on the new request: the sound already playing was started without it, yet
    // this call is skipped.
    TestAudio::PlaySound(info);
    EXPECT_EQ(PlayingInPool(), 1);
    // Same name, another clip object: still the same sound.
    TestAudio::PlaySound(Info(Clip("Alarm", 2)));
    EXPECT_EQ(PlayingInPool(), 2);
    info.cilp = Clip("Alarm", 2);
    // The clip is a different object, but the name matches one in the pool, so the count stays at
    // two.
    TestAudio::PlaySound(info);
    EXPECT_EQ(PlayingInPool(), 2);
}

TEST_F(AudioManaqerTest, NothingToPlayPlaysNothing) {
    // An empty request has neither clip nor path. The next one has a path without a file, and both
    // are dropped quietly.
    TestAudio::PlaySound(AudioPlayInfo{});
    AudioPlayInfo missing;
    missing.path = "NoSuchSound";
    TestAudio::PlaySound(missing);
    EXPECT_EQ(PlayingInPool(), 0);
}

TEST_F(AudioManaqerTest, FullPoolReusesTheSourceFurthestThroughItsClip) {
    // Every source starts at once; after one second each has played 1/length of its clip.
    const float lengths[10] = {8, 6, 9, 2.5f, 7, 10, 5, 4, 3, 9};  // the 2.5 s clip is 40% through
    for (float len : lengths) TestAudio::PlaySound(Info(Clip("L" + std::to_string(len), len)));
    ASSERT_EQ(PlayingInPool(), 10);
    // Four steps make one second. The 2.5 s clip is then at 1 / 2.5 = 0.4, ahead of the 3 s clip
    // at 0.33, so the fourth source is the one to give up.
    Steps(4);
    TestAudio::PlaySound(Info(Clip("New", 1)));
    EXPECT_EQ(audio->audSounds[3]->clip()->name(), "New");
    EXPECT_EQ(audio->audSounds[3]->time(), 0.0f);
    // Still ten: a source was reused, not added.
    EXPECT_EQ(PlayingInPool(), 10);
}

TEST_F(AudioManaqerTest, SameClipOnTheSameSourceIsNotRestartedNorChanged) {
    auto clip = Clip("Breath", 4);
    Node* unit = Node::Create("Unit");
    AudioSource* own = unit->AddComponent<AudioSource>();
    AudioPlayInfo info = Info(clip);
    info.source = own;
    info.volume = 0.3f;
    TestAudio::PlaySound(info);
    Steps(2);
    info.volume = 1;
    info.speed = 2;
    TestAudio::PlaySound(info);
    // Two steps of 0.25 s at normal speed give 0.5 s, so the second request neither rewound the
    // clip nor applied its volume and speed.
    EXPECT_NEAR(own->time(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(own->volume(), 0.3f);
    EXPECT_FLOAT_EQ(own->pitch(), 1);
    // A request with its own source leaves the pool untouched.
    EXPECT_EQ(PlayingInPool(), 0);
}

TEST_F(AudioManaqerTest, MusicCrossFadesOverFiveSeconds) {
    auto first = Clip("BGM_A", 60), second = Clip("BGM_B", 60);
    TestAudio::PlayMusic(first, 0.8f);
    ASSERT_TRUE(Music(0)->isPlaying());
    EXPECT_TRUE(Music(0)->loop());
    EXPECT_EQ(Music(0)->volume(), 0.0f);
    // Five seconds in quarter-second steps make 20 steps, here rising from 0 to 0.8.
    Steps(20);
    EXPECT_NEAR(Music(0)->volume(), 0.8f, 1e-4f);

    TestAudio::PlayMusic(second, 1);
    EXPECT_EQ(Music(1)->clip(), second);
    // Halfway through, the old music is at half of 0.8 and the new one at half of 1. The old
    // source keeps playing through step 19 and stops on step 20.
    Steps(10);
    EXPECT_NEAR(Music(0)->volume(), 0.4f, 1e-4f);
    EXPECT_NEAR(Music(1)->volume(), 0.5f, 1e-4f);
    Steps(9);
    EXPECT_TRUE(Music(0)->isPlaying());
    Steps(1);
    EXPECT_FALSE(Music(0)->isPlaying());
    EXPECT_NEAR(Music(1)->volume(), 1.0f, 1e-4f);
}

TEST_F(AudioManaqerTest, MusicWhileBothPlayCutsBothAndStartsOnTheFirst) {
    TestAudio::PlayMusic(Clip("BGM_A", 60));
    Steps(4);
    TestAudio::PlayMusic(Clip("BGM_B", 60));
    // Only one of the five seconds has passed, so both sources are still sounding and neither is
    // free for a third piece.
    Steps(4);
    ASSERT_TRUE(Music(0)->isPlaying() && Music(1)->isPlaying());
    auto third = Clip("BGM_C", 60);
    TestAudio::PlayMusic(third);
    EXPECT_EQ(Music(0)->clip(), third);
    EXPECT_TRUE(Music(0)->isPlaying());
    // The new piece fades in from silence, although the music before it was cut without a fade.
    EXPECT_EQ(Music(0)->volume(), 0.0f);
    EXPECT_FALSE(Music(1)->isPlaying());
    Steps(20);
    EXPECT_NEAR(Music(0)->volume(), 1.0f, 1e-4f);
}

TEST_F(AudioManaqerTest, MusicByKeyComesFromTheMusicFolder) {
    // Music keys are looked up under Audio/BGM, again without the extension.
    ASSERT_TRUE(audiotest::WriteTone(dir / "Audio/BGM/Night1.ogg", 1.0f, 2,
                                     SF_FORMAT_OGG | SF_FORMAT_VORBIS));
    TestAudio::PlayMusic("Night1");
    ASSERT_NE(Music(0)->clip(), nullptr);
    EXPECT_EQ(Music(0)->clip()->name(), "Night1");
    EXPECT_TRUE(Music(0)->isPlaying());
}

TEST_F(AudioManaqerTest, MusicPlaysOnAcrossASceneLoad) {
    std::filesystem::create_directories(dir / "Scenes");
    std::ofstream(dir / "Scenes/PlayMap.json") << R"({"nodes": [{"name": "Floor"}]})";
    TestAudio::PlayMusic(Clip("BGM", 60));
    // The manager and its sources have to survive the change of scene. The last pool source is
    // checked further down, as the music alone would not show that the child nodes lived on.
    ASSERT_NE(engine::SceneManager::Get().LoadScene("PlayMap"), nullptr);
    Steps(2);
    ASSERT_TRUE(TestAudio::isInit());
    EXPECT_TRUE(Music(0)->isPlaying());
    EXPECT_NE(audio->audSounds[9].Get(), nullptr);
}

TEST_F(AudioManaqerTest, StopMusicFadesInQuarterSecondStepsAndShortTimesStopAtOnce) {
    struct Case {
        float time;
        int steps;
    };
    // Steps are time x 4 rounded half to even; none at all means stop now.
    const Case cases[] = {{5, 20},     {0.3f, 1}, {0.375f, 2}, {0.625f, 2},
                          {0.125f, 0}, {0.1f, 0}, {0, 0},      {-1, 0}};
    for (const Case& c : cases) {
        // Ends the music of the previous case at once, so the next piece starts on the first
        // source, which is the one watched below.
        TestAudio::StopMusic(0.0f);
        TestAudio::PlayMusic(Clip("BGM", 600));
        Steps(20);
        ASSERT_TRUE(Music(0)->isPlaying());
        TestAudio::StopMusic(c.time);
        int frames = 0;
        // The cap is twice the longest case, so a fade that never ends fails the test and does not
        // hang it.
        while (Music(0)->isPlaying() && frames < 40) {
            Steps(1);
            ++frames;
        }
        EXPECT_EQ(frames, c.steps) << "StopMusic(" << c.time << ")";
    }
}

TEST_F(AudioManaqerTest, StopByNameAndByClipLeaveTheMusicAlone) {
    auto rain = Clip("Rain", 5), door = Clip("Door", 5);
    TestAudio::PlayMusic(Clip("BGM", 60));
    TestAudio::PlaySound(Info(rain));
    TestAudio::PlaySound(Info(door));
    TestAudio::PlaySound(Info(door));

    // Door plays on two sources and one call stops both, leaving only Rain.
    TestAudio::Stop(std::string("Door"));
    EXPECT_EQ(PlayingInPool(), 1);
    TestAudio::Stop(std::shared_ptr<const engine::AudioClip>());  // names nothing
    EXPECT_EQ(PlayingInPool(), 1);
    TestAudio::Stop(rain);
    EXPECT_EQ(PlayingInPool(), 0);

    TestAudio::PlaySound(Info(rain));
    TestAudio::PlaySound(Info(door));
    // Without arguments the whole pool stops, but the music sources are not part of it.
    TestAudio::Stop();
    EXPECT_EQ(PlayingInPool(), 0);
    EXPECT_TRUE(Music(0)->isPlaying());
}

TEST_F(AudioManaqerTest, StopOnAGivenSourceChecksTheClipName) {
    AudioSource* own = Node::Create("Unit")->AddComponent<AudioSource>();
    AudioPlayInfo info = Info(Clip("FootStep_01", 2));
    info.source = own;
    info.loop = true;
    TestAudio::PlaySound(info);
    // The name does not match the clip on the source, so nothing stops. A stop meant for one clip
    // cannot cut off another that has taken its place.
    TestAudio::Stop(own, "Run_03");
    EXPECT_TRUE(own->isPlaying());
    TestAudio::Stop(own, "FootStep_01");
    EXPECT_FALSE(own->isPlaying());
    TestAudio::PlaySound(info);
    TestAudio::Stop(own);
    EXPECT_FALSE(own->isPlaying());
    // A null source is accepted and ignored.
    TestAudio::Stop(nullptr);
}

TEST_F(AudioManaqerTest, WithoutAnInstanceEverythingIsANoOp) {
    engine::Object::Destroy(audio->node());
    // The step lets the destruction take effect before the calls below.
    Runtime::Step(0.01f);
    EXPECT_EQ(TestAudio::GetMixGroup("Sound"), engine::AudioMixer::kNoGroup);
    // These calls have nothing to compare. Getting through them without an instance is the check.
    TestAudio::PlaySound(Info(Clip("X", 1)));
    TestAudio::PlayMusic(Clip("Y", 1));
    TestAudio::StopMusic();
    TestAudio::Stop();
}
