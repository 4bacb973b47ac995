/*
 * Builds a small playable night before a test and takes it down afterwards, and makes the players,
 * students, furniture, walls and items that tests ask for. SetUp() first clears the state shared
 * by the whole process, then creates the services, the hidden play screen and the map, and last
 * starts recording sound waves. The makers add to that world and leave their objects ready for
 * use, mostly through a step of zero length. Nodes belong to the runtime, so the pointers handed
 * out are good only until the node is destroyed or the runtime is reset.
 */
#include "tests/units/PlayerFixture.h"

#include <fstream>
#include <sstream>

#include "engine/audio/AudioServer.h"
#include "engine/core/Json.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "framework/EventManager.h"
#include "framework/GameRoot.h"
#include "framework/ResManager.h"
#include "touch/AndroidInput.h"

namespace {
// Registered during static initialization, so the type can be built by name when SetUp() loads the
// map. The cast to HuntingBattleManager there depends on it.
const bool kBattle =
    engine::TypeRegistry::Component<HuntingBattleManager>("HuntingBattleManager").Done();

// SetUp() stores these as silent clips under "Audio/Effect/" plus the name. A sound that a test
// expects by name has to be listed here.
const char* const kClips[] = {"Breathe",      "Run_03",       "FootStep_01",   "FootStep_02",
                              "Heartbeat",    "Denied",       "Lights_ShortL", "laugh",
                              "Rain_L",       "TerrorSound1", "TerrorSound2",  "TerrorSound3",
                              "TerrorSound4", "TerrorSound5", "TerrorSound6"};

// Failures are recorded with ADD_FAILURE, which does not return by itself, because the fatal gtest
// macros cannot be used in a function that returns a value. The caller has to check for null.
engine::Node* BuildFile(const std::string& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    engine::Json j;
    std::string error;
    if (!engine::Json::Parse(ss.str(), j, error)) {
        ADD_FAILURE() << file << ": " << error;
        return nullptr;
    }
    engine::Node* n = engine::Template::Build(j, file, nullptr, nullptr, error);
    if (!n) ADD_FAILURE() << error;
    return n;
}
}  // namespace

// The order matters: old nodes, input, handlers and clips are dropped before new ones are made,
// and the clips are in place before any player could play one. A failed ASSERT here ends the
// set-up and gtest skips the test body, but TearDown() still runs.
void PlayerFixture::SetUp() {
    engine::Runtime::Get().Reset();
    engine::Input::Reset();
    engine::Time::SetTimeScale(1);
    engine::Log::ClearLines();
    EventManager::Clear();
    // A fixed seed makes tests that depend on chance draw the same numbers on each run.
    engine::Random::Seed(7);
    engine::Resources::SetRoot(WENDRY_DATA_DIR);
    BattleManager::Hunters.clear();
    BattleManager::ViewPad = false;
    ResManager::adDic().clear();
    for (const char* name : kClips)
        ResManager::adDic()[std::string("Audio/Effect/") + name] =
            std::make_shared<engine::AudioClip>(name, 1, 1000, std::vector<std::int16_t>(2000, 0));

    save = std::make_unique<SaveFolder>();
    engine::Node::Create("GameRoot")->AddComponent<GameRoot>();
    GameRoot::SetGameState(GameRoot::WindowState::Game);
    engine::Node::Create("AudioManaqer")->AddComponent<AudioManaqer>();
    engine::Node::Create("AndroidInput")->AddComponent<AndroidInput>();
    campaign = engine::Node::Create("OutpostManager")->AddComponent<TestCampaign>();
    ASSERT_NE(ResManager::LoadTemplate("GameData/InputManager"), nullptr);
    engine::Node* wnd = engine::Node::Create("PlayWnd");
    // The window's node is inactive, so Init() is called by hand to have it serve as the player's
    // HUD.
    wnd->SetActive(false);
    screen = wnd->AddComponent<HudPlayWnd>();
    screen->Init();
    ASSERT_NE(BuildFile(std::string(WENDRY_TEST_DIR) + "/fixtures/PipeMap.json"), nullptr);
    // The cast gives null if the map's manager is of another type, which the next line turns into
    // a failure.
    battle = dynamic_cast<HuntingBattleManager*>(BattleManager::Instance());
    ASSERT_NE(battle, nullptr);
    // The handler captures this fixture, so it must not outlive it; TearDown() clears the event
    // manager for that reason.
    EventManager::Add<AudioManaqer::WaveInfo>("Wave_Stu", EventKey{this, "waves"},
                                              [this](AudioManaqer::WaveInfo w) {
                                                  // Keeps one entry per wave: with a time of 3, an
                                                  // announcement whose lastTry is 3 is stored and one
                                                  // with 2 is passed over.
                                                  if (w.time == static_cast<float>(w.lastTry))
                                                      waves.push_back(w);
                                              });
    engine::Runtime::Step(0);
}

// The nodes go first, while the save folder, handlers and clips they may still use exist.
void PlayerFixture::TearDown() {
    engine::Runtime::Get().Reset();
    save.reset();
    engine::Input::Reset();
    EventManager::Clear();
    BattleManager::Hunters.clear();
    BattleManager::ViewPad = false;
    ResManager::adDic().clear();
}

// Time passes only through these steps. At the default 1/60, tests use 61 frames to be sure of
// covering a full second despite rounding.
void PlayerFixture::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) engine::Runtime::Step(dt);
}

PlayerController* PlayerFixture::MakePlayer(engine::Vector3 at) {
    engine::Node* n = engine::Resources::Instantiate("Player", nullptr, at);
    EXPECT_NE(n, nullptr);
    player = n ? n->GetComponent<PlayerController>() : nullptr;
    // A step of length zero lets the new components start without moving the clock.
    engine::Runtime::Step(0);
    return player;
}

FakeStudent* PlayerFixture::MakeStudent(engine::Vector3 at, const std::string& wants) {
    engine::Node* n = engine::Node::Create("Student");
    n->SetPosition(at);
    n->SetLayer(engine::Layers::Unit);
    // The capsule's centre is 1 above the node, so a student placed on the floor can be hit by a
    // ray from the head.
    auto* c = n->AddComponent<engine::CapsuleCollider>();
    c->center = {0, 1, 0};
    c->radius = 0.4f;
    auto* s = n->AddComponent<FakeStudent>();
    s->wants = wants;
    engine::Runtime::Step(0);
    return s;
}

OutlinedFurniture* PlayerFixture::MakeFurniture(engine::Vector3 at, bool autoOperate) {
    engine::Node* n = engine::Node::Create("Desk");
    n->SetPosition(at);
    // Four high, so that a ray at head height meets it.
    n->AddComponent<engine::BoxCollider>()->size = {1, 4, 1};
    auto* f = n->AddComponent<OutlinedFurniture>();
    f->cfg = std::make_shared<Furniture_Data>();
    f->cfg->furnitureName = "Desk";
    // The flags are filled in before the step below, so they are in place when the furniture
    // starts.
    f->cfg->flags.push_back(FurnitureFlag::Immediately);
    if (autoOperate) f->cfg->flags.push_back(FurnitureFlag::AutoOperate);
    engine::Runtime::Step(0);
    return f;
}

engine::Node* PlayerFixture::MakeWall(engine::Vector3 at, float yaw, engine::Vector3 size) {
    engine::Node* n = engine::Node::Create("Wall");
    n->SetPosition(at);
    n->SetEulerAngles({0, yaw, 0});
    n->SetLayer(engine::Layers::Ground);
    n->AddComponent<engine::BoxCollider>()->size = size;
    // Makes the wall known to physics queries at once, without a step that would also run the
    // player.
    engine::Physics::SyncTransforms();
    return n;
}

HandItem* PlayerFixture::MakeItem(const std::string& name) {
    auto* item = engine::Node::Create(name)->AddComponent<HandItem>();
    item->propName = name;
    item->showName = name;
    return item;
}

// A null source, a stopped one and one without a clip give the same empty answer, so callers need
// no checks of their own.
std::string PlayerFixture::Playing(const engine::AudioSource* src) {
    return src && src->isPlaying() && src->clip() ? src->clip()->name() : "";
}

bool PlayerFixture::PoolPlays(const std::string& name) {
    for (const auto& s : AudioManaqer::Instance()->audSounds)
        if (Playing(s.Get()) == name) return true;
    return false;
}
