/*
 * Checks the component that ties a node to a source on the audio server. The component passes on
 * its settings, its node's position and its enabled state, and Runtime::Step drives both the nodes
 * and the server's clock. The fixture's server exists before any component is added, because a
 * source belongs to the server that was current when it was made. Results are read from the
 * component or, through its id, straight from the server.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioServer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Json.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "tests/engine/audio/ToneFile.h"

using namespace engine;

namespace {

class AudioSourceNode : public ::testing::Test {
protected:
    // The reset comes first so that nothing from an earlier test is left. The clip lasts 2
    // seconds, longer than any stretch played here, so a source never stops just because its clip
    // ran out.
    void SetUp() override {
        Runtime::Get().Reset();
        clip = std::make_shared<AudioClip>("Shower", 1, 1000, audiotest::Sine(2, 50, 1, 1000));
        node = Node::Create("Shower");
        src = node->AddComponent<AudioSource>();
        src->SetClip(clip);
    }
    // The time scale is global and one test sets it to 0, so it is put back here. The reset runs
    // while the server member still exists, since members are destroyed after TearDown.
    void TearDown() override {
        Time::SetTimeScale(1);
        Runtime::Get().Reset();
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) Runtime::Step(dt);
    }
    AudioServer audio;  // fresh for each test, made before its sources
    std::shared_ptr<AudioClip> clip;
    // Borrowed pointers: the fixture never deletes them, and they must not be used once the node
    // is destroyed or the runtime reset.
    Node* node = nullptr;
    AudioSource* src = nullptr;
};

}  // namespace

TEST_F(AudioSourceNode, EnablingRestartsTheClipAndDisablingStopsIt) {
    src->Play();
    Frames(5);
    EXPECT_NEAR(src->time(), 0.5f, 1e-3f);

    src->SetEnabled(false);
    EXPECT_FALSE(src->isPlaying());
    src->Play();  // a disabled source stays silent
    EXPECT_FALSE(src->isPlaying());

    // Play on awake is on by default, so enabling starts the clip again from 0 and does not resume
    // at the earlier 0.5.
    src->SetEnabled(true);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->time(), 0.0f);

    // Switching the whole node off and on acts on the source just as disabling and enabling the
    // component does.
    node->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    node->SetActive(true);
    EXPECT_TRUE(src->isPlaying());

    // Without play on awake, enabling leaves the source silent until Play is called.
    src->SetPlayOnAwake(false);
    src->SetEnabled(false);
    src->SetEnabled(true);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceNode, PlaysFromWhereItsNodeIsAndHearsFromTheListener) {
    Node* camera = Node::Create("Camera");
    camera->AddComponent<AudioListener>();
    camera->SetPosition(Vector3(10, 0, 0));
    node->SetPosition(Vector3(3, 0, 0));
    src->SetSpatialBlend(1);
    src->SetMaxDistance(25);
    src->SetLoop(true);
    src->Play();
    // Play hands over the node's position at once; no frame has run yet.
    EXPECT_EQ(audio.Position(src->id()), Vector3(3, 0, 0));

    node->SetPosition(Vector3(-3, 0, 0));
    // Later moves of the node and the listener reach the server with the next frame.
    Frames(1);
    EXPECT_EQ(audio.Position(src->id()), Vector3(-3, 0, 0));
    EXPECT_EQ(audio.ListenerPosition(), Vector3(10, 0, 0));
    EXPECT_NEAR(audio.Audibility(src->id()), 0.5f, 1e-5f);  // 13 away, halfway from 1 to 25

    // Now 33 away, beyond the maximum distance of 25, so nothing is heard.
    camera->SetPosition(Vector3(30, 0, 0));
    Frames(1);
    EXPECT_EQ(audio.Audibility(src->id()), 0.0f);
}

TEST_F(AudioSourceNode, KeepsPlayingWhileTheGameIsPaused) {
    src->Play();
    // A time scale of 0 stops game time, but the audio clock follows unscaled time: three frames
    // of 0.1 give 0.3.
    Time::SetTimeScale(0);
    Frames(3);
    EXPECT_NEAR(src->time(), 0.3f, 1e-3f);
}

// Servers nest (a runner inside a test program): a source keeps to the server that made it, so one
// outliving its server is silent and leaves the sources of the server current after it alone.
TEST_F(AudioSourceNode, ASourceOutlivingItsServerLeavesTheNextServersSourcesAlone) {
    auto inner = std::make_unique<AudioServer>();
    Node* strayNode = Node::Create("Stray");
    auto* stray = strayNode->AddComponent<AudioSource>();
    // The test depends on equal ids: if the stray source spoke to the current server by id alone,
    // it would change src.
    ASSERT_EQ(stray->id(), src->id());  // each server counts its own ids
    inner.reset();
    stray->SetClip(clip);
    stray->SetVolume(0.25f);
    stray->Play();
    EXPECT_FALSE(stray->isPlaying());
    // The component answers with its own volume although its server is gone, while src keeps the
    // default of 1.
    EXPECT_EQ(stray->volume(), 0.25f);
    EXPECT_EQ(src->volume(), 1.0f);
    EXPECT_FALSE(src->isPlaying());
    // Releasing the stray source must not remove the source with the same id on the outer server.
    Object::Destroy(strayNode);
    Frames(1);
    EXPECT_TRUE(audio.Exists(src->id()));
}

TEST_F(AudioSourceNode, DestroyingTheNodeReleasesTheServerSource) {
    // The id is copied because src is gone once the frame has carried out the destruction.
    const AudioSourceId id = src->id();
    src->Play();
    Object::Destroy(node);
    Frames(1);
    EXPECT_FALSE(audio.Exists(id));
}

TEST_F(AudioSourceNode, TemplatesAuthorTheSourceAndNameTheirMistakes) {
    const auto dir = audiotest::ScratchDir("template");
    // The resource root is shared by the whole program, so the old one is kept and put back at the
    // end.
    const std::string oldRoot = Resources::Root();
    Resources::SetRoot(dir.string());
    ASSERT_TRUE(audiotest::WriteTone(dir / "Audio/Effect/Generator.wav", 1.0f));
    // The template names its output group as text, so the group has to exist before Build looks it
    // up.
    const int sound = audio.Mixer().AddGroup("Sound");

    Json j;
    std::string error;
    ASSERT_TRUE(Json::Parse(R"({"name": "Generator", "components": [{"type": "AudioSource",
        "clip": "Audio/Effect/Generator", "volume": 0.4, "loop": true, "spatialBlend": 0.9,
        "maxDistance": 20, "outputAudioMixerGroup": "Sound"}]})",
                            j, error))
        << error;
    Node* built = Template::Build(j, "Generator.json", nullptr, nullptr, error);
    ASSERT_NE(built, nullptr) << error;
    auto* s = built->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isPlaying());  // plays on awake by default
    EXPECT_EQ(s->clip()->name(), "Generator");
    EXPECT_FLOAT_EQ(s->volume(), 0.4f);
    EXPECT_TRUE(s->loop());
    EXPECT_FLOAT_EQ(s->spatialBlend(), 0.9f);
    EXPECT_FLOAT_EQ(s->maxDistance(), 20);
    EXPECT_EQ(s->outputAudioMixerGroup(), sound);

    ASSERT_TRUE(Json::Parse(R"({"name": "Broken", "components": [{"type": "AudioSource",
        "clip": "Audio/Effect/Missing"}]})",
                            j, error));
    // One clip that cannot be found fails the whole build: the result is null, and the error names
    // both the template file and the clip path.
    EXPECT_EQ(Template::Build(j, "Broken.json", nullptr, nullptr, error), nullptr);
    EXPECT_NE(error.find("Broken.json"), std::string::npos) << error;
    EXPECT_NE(error.find("Audio/Effect/Missing"), std::string::npos) << error;

    Resources::SetRoot(oldRoot);
    std::filesystem::remove_all(dir);
}
