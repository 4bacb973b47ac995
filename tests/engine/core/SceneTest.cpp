/*
 * Checks building nodes from templates and loading scenes, using fixture files under the test
 * directory. Templates and scenes create nodes with registered components, fill their fields and
 * resolve references between nodes before Awake runs. An asynchronous load is only requested at
 * first and is carried out by a later Runtime::Step, so the tests step frames by hand and look at
 * the state in between. Failures are read from the log, which the fixture clears before each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

using namespace engine;

namespace {

class Counter : public Behaviour {
public:
    int step = 1;
    int total = 0;
    NodeRef target;
    std::vector<NodeRef> watched;
    std::vector<std::string> tags;
    Color tint;
    bool targetSeenInAwake = false;
    // Noted during Awake because a later look could not tell whether the reference was resolved in
    // time. An empty path means that no target was asked for, which counts as fine.
    void Awake() override { targetSeenInAwake = static_cast<bool>(target) || target.path.empty(); }
    void Update() override { total += step; }
};

// The names here are the keys allowed in the JSON. The total and the Awake flag are left out, so
// they remain pure runtime state.
const bool kCounter = TypeRegistry::Component<Counter>("Counter")
                          .Field("step", &Counter::step)
                          .Field("target", &Counter::target)
                          .Field("watched", &Counter::watched)
                          .Field("tags", &Counter::tags)
                          .Field("tint", &Counter::tint)
                          .Done();

class SceneTest : public ::testing::Test {
protected:
    // The reset comes first, so that no node or behaviour from an earlier test affects the counts
    // and lookups.
    void SetUp() override {
        Runtime::Get().Reset();
        Resources::SetRoot(std::string(WENDRY_TEST_DIR) + "/fixtures");
        Log::ClearLines();
    }
    void TearDown() override { Runtime::Get().Reset(); }
};

TEST_F(SceneTest, TemplateBuildsNodesComponentsAndReferencesBeforeAwake) {
    Node* lamp = Resources::Instantiate("Prop/Lamp", nullptr, {1, 2, 3});
    ASSERT_NE(lamp, nullptr);
    auto* c = lamp->GetComponent<Counter>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->step, 5);
    EXPECT_EQ(c->tags, (std::vector<std::string>{"a", "b"}));
    // Colours are authored as bytes and stored as fractions: 0x88 is 136, and 136 / 255 is about
    // 0.533.
    EXPECT_NEAR(c->tint.r, 0x88 / 255.0f, 1e-5f);
    EXPECT_TRUE(c->targetSeenInAwake);
    EXPECT_EQ(c->target.get(), lamp->FindChild("Bulb"));
    ASSERT_EQ(c->watched.size(), 2u);  // references inside a list resolve too
    EXPECT_EQ(c->watched[0].get(), lamp);
    EXPECT_EQ(c->watched[1].get(), lamp->FindChild("Bulb"));
    // The bulb is inactive, yet the references to it above were still resolved.
    EXPECT_FALSE(lamp->FindChild("Bulb")->activeSelf());
    EXPECT_EQ(lamp->position(), Vector3(1, 2, 3));
    // Each call builds a separate set of nodes, even from the same template.
    Node* second = Resources::Instantiate("Prop/Lamp");
    EXPECT_NE(second, lamp);
}

TEST_F(SceneTest, AuthoredErrorsNameTheFileAndTheKey) {
    // One misspelled key refuses the whole template, so the result is null and not a node with a
    // default value.
    EXPECT_EQ(Resources::Instantiate("Prop/BadKey"), nullptr);
    EXPECT_TRUE(Log::Contains("BadKey.json: key \"stepp\"", LogLevel::Error));
    EXPECT_EQ(Resources::Instantiate("Prop/Missing"), nullptr);
    EXPECT_TRUE(Log::Contains("Missing.json: not found", LogLevel::Error));
    EXPECT_EQ(Runtime::Get().behaviourCount(), 0u);  // nothing half-built stays registered
}

TEST_F(SceneTest, AsyncLoadCompletesOnALaterFrameAfterSetUp) {
    Node* keeper = Node::Create("Keeper");
    // Takes this node out of the reach of the Single load below, which drops everything else in
    // the old scene.
    SceneManager::Get().DontDestroyOnLoad(keeper);
    Node* old = Node::Create("OldStuff");
    // The raw pointer must not be used after the load; a handle can still be asked and then reads
    // empty.
    Handle<Node> oldHandle(old);

    int calls = 0;
    bool crateExistedAtCallback = false;
    auto op = SceneManager::Get().LoadSceneAsync("Level", LoadSceneMode::Single, [&] {
        ++calls;
        Scene* s = SceneManager::Get().ActiveScene();
        Node* crate = s->Find("World/Crate");
        // Checks that the new components were already awake when the callback ran, not merely that
        // their nodes existed.
        crateExistedAtCallback = crate && crate->GetComponent<Counter>()->awoken();
    });
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(calls, 0);  // never inside the request
    Runtime::Step(0.1f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(crateExistedAtCallback);
    EXPECT_FALSE(oldHandle);  // Single load drops the old scene
    EXPECT_TRUE(keeper->alive());
    // A further frame shows that the callback fires once and is not repeated.
    Runtime::Step(0.1f);
    EXPECT_EQ(calls, 1);
    Scene* level = SceneManager::Get().ActiveScene();
    EXPECT_EQ(level->name(), "Level");
    Node* spawned = level->Find("World/Spawned");
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->GetComponent<Counter>()->step, 5);  // from the included template
    EXPECT_EQ(spawned->localPosition(), Vector3(5, 0, 0));
}

TEST_F(SceneTest, AdditiveLoadKeepsTheCurrentSceneAndABrokenSceneChangesNothing) {
    Node* mine = Node::Create("Mine");
    SceneManager::Get().LoadSceneAsync("Level", LoadSceneMode::Additive);
    Runtime::Step(0.1f);
    EXPECT_TRUE(mine->alive());
    EXPECT_NE(SceneManager::Get().GetSceneByName("Level"), nullptr);

    // A scene that cannot be found gives null and leaves the current one in place.
    EXPECT_EQ(SceneManager::Get().LoadScene("Nowhere"), nullptr);
    EXPECT_TRUE(mine->alive());
    // Unlike a missing scene, one whose file names an unknown component is still returned, but
    // without any root nodes.
    Scene* broken = SceneManager::Get().LoadScene("Broken", LoadSceneMode::Additive);
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(Log::Contains("unknown component type \"NoSuchThing\"", LogLevel::Error));
    EXPECT_TRUE(broken->RootNodes().empty());
}

TEST_F(SceneTest, ActivationCanBeHeldBack) {
    auto op = SceneManager::Get().LoadSceneAsync("Level", LoadSceneMode::Single);
    // Must be set before the next step, since that frame would otherwise complete the load.
    op->allowSceneActivation = false;
    Runtime::Step(0.1f);
    Runtime::Step(0.1f);
    EXPECT_FALSE(op->isDone());
    // While activation is held back, progress rests at 0.9 however many frames pass.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    // Once it is allowed again, a single frame is enough to finish.
    op->allowSceneActivation = true;
    Runtime::Step(0.1f);
    EXPECT_TRUE(op->isDone());
}

}  // namespace
