/*
 * Checks the rules a student follows during a night: how she starts, sees, takes fright, flees,
 * rests, breaks doors, is rescued and reacts to cameras. The fixture loads a small map, puts in
 * the player and starts the night; Make then adds students built in code from a set of grades.
 * Tests bring about a situation by setting fields, calling a state's hooks or triggering events,
 * then read her state, her numbers or the log. Many run a table of cases on one night, so each
 * case destroys its student and undoes its changes to doors, power, cameras and game mode before
 * the next.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "campaign/OutpostManager.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "framework/ArchivesData_SO.h"
#include "furniture/Furniture_Door.h"
#include "furniture/Furniture_Table.h"
#include "furniture/Prop_Base.h"
#include "map/AreaPoint.h"
#include "map/MapRoot.h"
#include "tests/map/NightFixture.h"
#include "units/PlayerController.h"
#include "units/StuStateBase.h"
#include "units/StudentController.h"

namespace {

// The small fixture map (rooms AreaPoint1-2-3 in a row through doors, a lone AreaPoint4, the pipe
// AreaPoint5 over AreaPoint2), the player and students made from inline definitions.
class StudentTest : public NightFixture {
protected:
    void SetUp() override {
        NightFixture::SetUp();
        LoadMap("../../map/fixtures/SmallMap");
        engine::Node* n = engine::Resources::Instantiate("Player", nullptr, {0, 0, -3});
        player = n->GetComponent<PlayerController>();
        // The player is registered before StartNight, so the night begins with him already known
        // to BattleManager.
        BattleManager::Player = NightUnitRef(player);
        StartNight();
        Frames(1);
    }
    void TearDown() override {
        // These are static and outlive the fixture, so they are cleared before the night is torn
        // down; otherwise the next test would start with a reference to this one's player.
        BattleManager::Player = {};
        BattleManager::ViewPad = false;
        NightFixture::TearDown();
    }

    // Gives all grades the same rank, C unless told otherwise. Each call makes a new object, so a
    // test can change single grades or flags without touching another student's.
    std::shared_ptr<UnitAttrData_SO> Grades(Rank all = Rank::C) {
        auto g = std::make_shared<UnitAttrData_SO>();
        g->E_physical = g->E_physicalMax = g->E_ignoble = g->E_mysterious = all;
        g->E_speed = g->E_attackSpeed = g->E_surprise = g->E_sightRange = all;
        return g;
    }
    // Everything Init reads, the layer, the capsule and the attribute with its grades, is in place
    // before it is called. Without grades she gets all C. The frame at the end lets the night take
    // her in before the test goes on.
    StudentController* Make(engine::Vector3 at, std::shared_ptr<UnitAttrData_SO> g = nullptr,
                            const std::string& id = "Tester") {
        engine::Node* n = engine::Node::Create(id);
        n->SetPosition(at);
        n->SetLayer(engine::Layers::Unit);
        auto* c = n->AddComponent<engine::CapsuleCollider>();
        // With a height of 2, a centre at 1 puts the foot of the capsule at the node's own
        // position.
        c->center = {0, 1, 0};
        c->radius = 0.4f;
        c->height = 2;
        auto* s = n->AddComponent<StudentController>();
        s->attribute = std::make_shared<UnitData_SO>();
        s->attribute->name = s->attribute->Identifier = id;
        s->attribute->AttrCfg = g ? g : Grades();
        s->Init();
        Frames(1);
        return s;
    }
    // Faces a node along the heading given in degrees.
    static void Turn(engine::Node* n, float yaw) {
        n->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
    }

    PlayerController* player = nullptr;
};

TEST_F(StudentTest, InitMakesHerOwnCopyAndStartsHerExhaustedAtRest) {
    auto g = Grades();
    // Set before Make, because Init works out her starting values from these grades and flags.
    g->flags = {StuFlagEnum::Boss};
    StudentController* s = Make({0, 0, 2}, g, "Boss");
    EXPECT_EQ(s->node()->name(), "Boss");
    EXPECT_EQ(s->State(), UnitState::GRAND);
    EXPECT_FLOAT_EQ(s->San(), 600);
    EXPECT_FLOAT_EQ(s->terror, 100);
    // An all-C student starts at -1.5 x 70 x 0.56; the night's 12 o'clock start leaves it.
    EXPECT_NEAR(s->Stamina(), -58.8f, 1e-3f);
    EXPECT_EQ(s->node()->layer(), engine::Layers::Unit);
    EXPECT_EQ(s->agent->avoidancePriority(), 0);
    // The agent takes its radius from the capsule that Make gave her.
    EXPECT_FLOAT_EQ(s->agent->radius(), 0.4f);
    ASSERT_NE(s->skill, nullptr);
    EXPECT_FALSE(s->skill->GrandEnd());
    EXPECT_EQ(BattleManager::Instance()->students.size(), 1u);
    // A later start shortens the first rest; the stamina stays capped at its maximum.
    OutpostManager::Instance()->useData = std::make_shared<OutpostData_SO>();
    OutpostManager::Instance()->useData->startTime = 14;
    StudentController* late = Make({2, 0, 2});
    // Starting at 14 instead of 12 halves the first exhaustion, from -58.8 to -29.4.
    EXPECT_NEAR(late->Stamina(), -29.4f, 1e-3f);
    late->SetStamina(50);
    // Asking for 50 leaves her at 6, the most an all-C student can have.
    EXPECT_FLOAT_EQ(late->Stamina(), 6);
}

TEST_F(StudentTest, SightDependsOnAngleLightHidingAndCrawl) {
    // The scale is 1 in front, still about 1 at 45 degrees, down to 0.2 by 120 and no lower behind
    // her. The sign of the angle doesn't matter, as -170 shows.
    EXPECT_FLOAT_EQ(StudentController::DetectionAngleScale(30), 1);
    EXPECT_NEAR(StudentController::DetectionAngleScale(45), 1, 0.01f);
    EXPECT_NEAR(StudentController::DetectionAngleScale(120), 0.2f, 0.01f);
    EXPECT_FLOAT_EQ(StudentController::DetectionAngleScale(-170), 0.2f);
    // sightRange 9.6 (grade E) and the player 2 m away.
    struct Case {
        const char* what;
        float studentYaw;  // 0 faces the player, 180 turns her back
        bool flashlight, crawl;
        UnitState playerState;
        bool seen;
    };
    const Case cases[] = {
        {"in front, in the dark", 0, false, false, UnitState::GRAND, true},
        {"behind her, in the dark", 180, false, false, UnitState::GRAND, false},
        {"behind her, light on", 180, true, false, UnitState::GRAND, true},
        {"hiding, light on", 0, true, false, UnitState::Hiding, false},
        {"crawling before a walker", 0, false, true, UnitState::GRAND, false},
    };
    // Behind her, 9.6 x 0.2 = 1.92 falls short of the 2 m between them even before the dark is
    // counted, so only his light gives him away there.
    StudentController* s = Make({0, 0, -1}, Grades(Rank::E));
    player->node()->SetPosition({0, 0, -3});
    Turn(player->node(), 0);  // he looks at her along +z
    // One student serves all the cases. No frame runs in the loop and each input is set anew, so
    // nothing but the case itself decides what she sees.
    for (const Case& c : cases) {
        // He stands on her -z side, so facing him is a heading of 180; adding it lets the table
        // say 0 for facing him.
        Turn(s->node(), c.studentYaw + 180);
        player->flashlightState = c.flashlight;
        player->inCrawl = c.crawl;
        player->state = c.playerState;
        EXPECT_EQ(s->CanLookPlayer(), c.seen) << c.what;
    }
}

TEST_F(StudentTest, WeaknessesFrightenHer) {
    for (StuTerrorEnum weakness :
         {StuTerrorEnum::Flash, StuTerrorEnum::Noise, StuTerrorEnum::Cold}) {
        auto g = Grades();
        g->terrorType = weakness;
        StudentController* s = Make({0, 0, 2}, g);
        // The state object is fetched so that its hooks can be called directly, without a real
        // torch beam, sound or wait.
        auto* base = dynamic_cast<StuStateBase*>(s->_fsm->NowState());
        ASSERT_NE(base, nullptr);
        Frames(30);       // the flash counter arms
        s->noThreat = 5;  // frightened, not hunting, while the rules are checked
        switch (weakness) {
            case StuTerrorEnum::Flash:
                base->HaveFlash(s);
                base->HaveFlash(s);  // the beam held: counts once
                // One flash takes 25 of the 100 she starts with. Had the held beam counted twice,
                // she would be at 50.
                EXPECT_FLOAT_EQ(s->terror, 75);
                break;
            case StuTerrorEnum::Noise: {
                AudioManaqer::WaveInfo w;
                // The sound starts right where she stands, so none of its range is lost on the
                // way.
                w.point = s->Pos();
                w.range = 20;
                w.time = 2;
                base->HaveWave(w);
                EXPECT_FLOAT_EQ(s->terror, 0) << "a wave of strength 20 > 12";
                break;
            }
            case StuTerrorEnum::Cold: {
                BattleManager::WhereArea(s->Pos())->temperature = 20;
                s->terror = 50;
                // Called once by hand for exactly one tick: 4 x 1.25 = 5, over 1, times 0.1 is
                // 0.5, so 50 becomes 49.5.
                base->NormalLoginFrame();
                // (24 - 20) x 1.25 / (0 + 1) x 0.1 a tick at resistance 0.
                EXPECT_NEAR(s->terror, 49.5f, 1e-4f);
                BattleManager::WhereArea(s->Pos())->temperature = 24;
                base->NormalLoginFrame();
                EXPECT_NEAR(s->terror, 50.5f, 1e-4f) << "warmth gives one back a tick";
                // She will not walk into a room at 16 degrees or colder.
                Area("AreaPoint3")->temperature = 16;
                // 16 is still too cold and 17 is not, so the limit itself belongs to the cold
                // side.
                EXPECT_FALSE(base->CanMove(Area("AreaPoint3")));
                Area("AreaPoint3")->temperature = 17;
                EXPECT_TRUE(base->CanMove(Area("AreaPoint3")));
                break;
            }
            default: break;
        }
        // Destroyed with a frame to take effect, so the next case meets an empty room and not two
        // students at once.
        engine::Object::Destroy(s->node());
        Frames(1);
    }
}

TEST_F(StudentTest, TerrorGoneShesFleesAndComesOutMoreResistant) {
    StudentController* s = Make({0, 0, 2});
    s->terror = 0;
    // Nothing calls the flight directly: these few frames let her own update find the empty terror
    // and act on it.
    Frames(7);
    EXPECT_EQ(s->State(), UnitState::Flee);
    // Terror is filled up again as the flight begins, so she doesn't flee anew at the next tick.
    EXPECT_FLOAT_EQ(s->terror, 100);
    // AreaPoint1's only open neighbour leads to AreaPoint3; the player's room is excluded.
    EXPECT_EQ(BattleManager::WhereArea(s->TargetPoint()), Area("AreaPoint3"));
    // Leaving the flight for rest is what hardens her: resistance goes up by 1, and her stamina
    // falls to at least a full bar below zero, which makes for a long rest.
    s->SetState(UnitState::GRAND);
    EXPECT_FLOAT_EQ(s->attribute->resistance, 1);
    EXPECT_LE(s->Stamina(), -s->attribute->physicalMax);
}

TEST_F(StudentTest, RestEndsInTheRightPlace) {
    struct Case {
        const char* what;
        engine::Vector3 at;
        bool blackout;
        bool interestElsewhere;
        UnitState expect;
    };
    const Case cases[] = {
        {"plain rest, tables to search", {20, 0, 1}, false, false, UnitState::PATROL},
        {"plain rest, nothing to search", {0, 0, 2}, false, false, UnitState::Move},
        {"sent to another room", {20, 0, 1}, false, true, UnitState::Move},
        {"blackout, the player's room", {0, 0, 2}, true, false, UnitState::Chase},
        {"blackout, elsewhere", {20, 0, 0}, true, false, UnitState::Move},
    };
    // Hidden, he cannot be seen, so only the choice of what comes after rest is tested.
    player->state = UnitState::Hiding;
    for (const Case& c : cases) {
        StudentController* s = Make(c.at);
        // With no calm left over, she is free to hunt; the blackout case in the player's room
        // needs that to end in Chase.
        s->noThreat = -1;
        // Names a room other than the one she stands in, which must win over searching the tables
        // where she is.
        if (c.interestElsewhere) s->interestPoint = {Area("AreaPoint1"), {0, 0, 0}};
        PlayWnd::Instance()->RemainPower = c.blackout ? 0 : 24000;
        // Ends the rest at once instead of waiting for her stamina to recover, so the power and
        // position set above are still exactly as the case wants them.
        s->_fsm->NowState()->Switch();
        EXPECT_EQ(s->State(), c.expect) << c.what;
        // Power is put back before the next frame runs, so the blackout lasts for this one
        // decision only.
        PlayWnd::Instance()->RemainPower = 24000;
        engine::Object::Destroy(s->node());
        Frames(1);
    }
}

TEST_F(StudentTest, DoorBlowsFollowTheAttackGrade) {
    struct Case {
        Rank attack;
        int blows;
    };
    const Case cases[] = {{Rank::E, 0}, {Rank::D, 0}, {Rank::C, 1},
                          {Rank::B, 1}, {Rank::A, 2}, {Rank::S, 3}};
    // Indexing starts at zero: this is the door on AreaPoint1's first link, and she is placed
    // beside it for each case.
    auto* door = dynamic_cast<Furniture_Door*>(Area("AreaPoint1")->adjacent[0].value.Get());
    ASSERT_NE(door, nullptr);
    for (const Case& c : cases) {
        auto g = Grades();
        g->E_attackSpeed = c.attack;
        g->E_mysterious = Rank::E;  // no slipping past
        StudentController* s = Make({3.5f, 0, 0}, g);
        s->SetOperateFurniture(door);
        s->SetState(UnitState::ATTACK);
        // Blows are counted through the power they cost, 1200 each. For grade A, 2400 plus the
        // night's small drain divides to a little over 2, and the cast cuts that to 2.
        const float before = PlayWnd::Instance()->RemainPower;
        int guard = 0;
        // She is handed the door again before each frame so that it is still her target when a
        // blow falls. The guard ends the loop after 3600 frames, a minute of play, and the check
        // below then fails instead of hanging.
        while (s->State() == UnitState::ATTACK && ++guard < 60 * 60) {
            s->SetOperateFurniture(door);
            Frames(1);
        }
        EXPECT_EQ(s->State(), UnitState::Move) << static_cast<int>(c.attack);
        // The night's own drain over the blows stays below one blow's cost.
        EXPECT_EQ(static_cast<int>((before - PlayWnd::Instance()->RemainPower) / 1200), c.blows)
            << static_cast<int>(c.attack);
        engine::Object::Destroy(s->node());
        Frames(1);
    }
}

TEST_F(StudentTest, ARescuedStudentsItemStaysInTheBuilding) {
    struct Case {
        const char* what;
        GameRoot::GameType mode;
        const char* id;
        const char* heldThroughFarewell;  // by whom, or nothing when dropped at once
    };
    const Case cases[] = {
        {"no twin: put down after her farewell", GameRoot::GameType::Normal, "Tester", "Tester"},
        {"the twin takes it over, then puts it down", GameRoot::GameType::Terror, "Tester",
         "Brackle"},
        {"the one who drops it at once", GameRoot::GameType::Terror, "Vetch", ""},
    };
    // Someone stays unrescued, so the night goes on.
    Make({0, 0, 2});
    for (const Case& c : cases) {
        GameRoot::SetNowGameType(c.mode);
        StudentController* s = Make({20, 0, 1}, nullptr, c.id);
        // Set in all the cases, but only the Terror mode brings in the twin; in Normal mode the
        // student herself keeps the cup through her farewell.
        s->parallelStudent = "StudentNormal/Brackle";
        engine::Node* n = engine::Node::Create("Cup");
        auto* cup = n->AddComponent<Prop_Base>();
        cup->propName = "Cup";
        // The handle turns false when the cup is destroyed, so it can be asked later whether the
        // item still exists, which a plain pointer can't tell.
        engine::Handle<Prop_Base> item(cup);
        s->PickUpProp(cup);
        // Bringing her san to 0 is what rescues her here; the cup has no part in it.
        s->SetSan(0);
        Frames(2);
        ASSERT_TRUE(item) << c.what;
        UnitController* holder = cup->unit.Get();
        // Both sides must agree: the cup names its holder and the holder carries this cup. A
        // reference left on one side alone counts as not held, which the table writes as an empty
        // name.
        const bool held = holder && holder->CarriedProp() == cup;
        EXPECT_EQ(held ? holder->node()->name() : "", c.heldThroughFarewell) << c.what;
        // Eight seconds, enough for the farewell to end and the cup to be put down.
        Frames(60 * 8);
        ASSERT_TRUE(item) << c.what;
        ASSERT_NE(cup->node()->parent(), nullptr) << c.what;
        // Checked from both ends as well: the cup hangs under a table's node, and that table has
        // it as its item.
        auto* table = cup->node()->parent()->GetComponent<Furniture_Table>();
        ASSERT_NE(table, nullptr) << c.what;
        EXPECT_EQ(table->Prop(), cup) << c.what;
        // The table lets go before the cup is destroyed, so it is free for the next case.
        table->prop.Set(nullptr);
        engine::Object::Destroy(n);
        Frames(1);
    }
    // The mode is static and would carry over into later tests.
    GameRoot::SetNowGameType(GameRoot::GameType::Terror);
}

TEST_F(StudentTest, TheItemThatRescuesHerIsSpentOnceAndHerTwinIsNotRescuedAgain) {
    Make({0, 0, 2});  // someone stays unrescued, so the night goes on
    GameRoot::SetNowGameType(GameRoot::GameType::Terror);
    auto g = Grades();
    // Matched by the item's propName: picking up what is listed here rescues her without her san
    // being touched.
    g->taskProp = {"Headset"};
    StudentController* s = Make({20, 0, 1}, g);
    s->parallelStudent = "StudentNormal/Quillet";  // her twin wants the headset too
    engine::Node* n = engine::Node::Create("Headset");
    auto* headset = n->AddComponent<Prop_Base>();
    headset->propName = "Headset";
    engine::Handle<Prop_Base> item(headset);
    // The list is static, so names from earlier rescues are cleared to make the exact comparison
    // below mean this rescue alone.
    OutpostManager::rescuedTonight.clear();
    s->PickUpProp(headset);
    Frames(2);
    // One name and no more: had the twin been given the headset as well, there would be a second
    // entry.
    EXPECT_EQ(OutpostManager::rescuedTonight, std::vector<std::string>{"Tester"});
    EXPECT_FALSE(item);  // used up
}

TEST_F(StudentTest, ADoorInHerWayIsTriedOnlyWhenItWouldOpen) {
    struct Case {
        const char* what;
        bool open;
        bool locked;
        size_t tries;
    };
    const Case cases[] = {
        {"closed: opened once", false, false, 1},
        {"already open: walked through", true, false, 0},
        {"locked: left to the attack", false, true, 0},
    };
    auto* door = dynamic_cast<Furniture_Door*>(Area("AreaPoint1")->adjacent[0].value.Get());
    ASSERT_NE(door, nullptr);
    player->state = UnitState::Hiding;
    for (const Case& c : cases) {
        StudentController* s = Make({3.5f, 0, 0});
        // No wait is left before she may try something, so the first tick already counts.
        s->pickCD = 0;
        s->state = UnitState::Show;  // no look ahead: she stays before this door
        door->inOperate = c.open;
        door->SetLockDoor(c.locked);
        engine::Log::ClearLines();
        // Ten ticks called by hand, without frames, so she doesn't walk off. The closed door is
        // tried once and not ten times, because after the first try it stands open.
        for (int i = 0; i < 10; ++i) {
            s->SetOperateFurniture(door);
            s->LoginFrame();
        }
        const auto& lines = engine::Log::Lines();
        // The whole line must match, so tries of other furniture are not counted.
        const size_t tries = std::count_if(
            lines.begin(), lines.end(),
            [&](const engine::LogLine& l) { return l.text == "尝试检查" + door->node()->name(); });
        EXPECT_EQ(tries, c.tries) << c.what;
        // The cases share one door, so it is unlocked and its use ended before the next one sets
        // it up.
        door->SetLockDoor(false);
        door->EndHandle();
        engine::Object::Destroy(s->node());
        Frames(1);
    }
}

TEST_F(StudentTest, ALockedDoorSendsHerToAnOpenRoomIfThereIsOne) {
    struct Case {
        const char* what;
        UnitState state;
        engine::Vector3 at;
        std::vector<std::string> locked;
        const char* expect;  // the room she is sent to, or "" when she stays
    };
    const Case cases[] = {
        {"searching, one room left open",
         UnitState::PATROL,
         {20, 0, 1},
         {"AreaPoint1", "AreaPoint2", "AreaPoint3", "AreaPoint5"},
         "AreaPoint4"},
        {"searching, every room locked",
         UnitState::PATROL,
         {20, 0, 1},
         {"AreaPoint1", "AreaPoint2", "AreaPoint3", "AreaPoint4", "AreaPoint5"},
         ""},
        {"walking, the pipe is no way out",
         UnitState::Move,
         {0, 0, 2},
         {"AreaPoint1", "AreaPoint2", "AreaPoint3"},
         "AreaPoint4"},
        {"walking, only the pipe open",
         UnitState::Move,
         {0, 0, 2},
         {"AreaPoint1", "AreaPoint2", "AreaPoint3", "AreaPoint4"},
         ""},
    };
    player->state = UnitState::Hiding;
    for (const Case& c : cases) {
        auto g = Grades();
        g->E_mysterious = Rank::S;  // she always tries
        StudentController* s = Make(c.at, g);
        s->SetState(c.state);
        ASSERT_EQ(s->State(), c.state) << c.what;
        // Her own area is read before any door is locked, since it is what the event below has to
        // carry.
        AreaPoint* own = s->Area();
        // Only the areas' lock flags are set; she learns of it when the event comes, with all of
        // them already in place.
        for (const std::string& name : c.locked) Area(name)->inLockDoor = true;
        engine::Log::ClearLines();
        EventManager::Trigger<AreaPoint*>("DoorLock", own);
        // The fixture has no floor to warp onto: where she was sent is what counts.
        const auto& lines = engine::Log::Lines();
        // rfind with position 0 matches only at the start of a line, so this asks whether Tester's
        // jump was logged, wherever to.
        const bool jumped = std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& l) {
            return l.text.rfind("Tester跳跃到", 0) == 0;
        });
        // The first character of an empty string is the terminating zero, so this reads as "a room
        // is expected".
        EXPECT_EQ(jumped, *c.expect != 0) << c.what;
        AreaPoint* sent = BattleManager::WhereArea(s->TargetPoint());
        // When she stays, her target point says nothing about this rule, so it is compared only
        // after a jump.
        if (jumped) {
            EXPECT_EQ(sent ? sent->areaBaseName : "", c.expect) << c.what;
        }
        // The flags belong to the shared map and have to be open again for the next case.
        for (const std::string& name : c.locked) Area(name)->inLockDoor = false;
        engine::Object::Destroy(s->node());
        Frames(1);
    }
}

TEST_F(StudentTest, AStalkerFacedTurnsIntoAChaser) {
    struct Case {
        const char* what;
        float playerYaw;  // she stands ahead of him along +z, facing him
        bool tablet;
        bool blackout;
        UnitState expect;
    };
    const Case cases[] = {
        {"he turns to face her", 0, false, false, UnitState::Chase},
        {"his back stays turned", 180, false, false, UnitState::KILL},
        {"he faces her over the tablet", 0, true, false, UnitState::KILL},
        {"the power runs out", 180, false, true, UnitState::DEADLINE},
    };
    for (const Case& c : cases) {
        StudentController* s = Make({0, 0, 0});
        // He stands at z = -3, so a heading of 180 turns her towards him; his own yaw of 0 then
        // looks straight at her.
        Turn(s->node(), 180);
        Turn(player->node(), c.playerYaw);
        // Looking at the tablet counts as not facing her, even when his body points her way.
        BattleManager::ViewPad = c.tablet;
        s->SetState(UnitState::KILL);
        ASSERT_EQ(s->State(), UnitState::KILL) << c.what;
        // The event alone stands for the outage; the power value is left as it is.
        if (c.blackout) EventManager::Trigger("Blackout");
        Frames(12);
        EXPECT_EQ(s->State(), c.expect) << c.what;
        // Static, so it is cleared before the frame below and the next case.
        BattleManager::ViewPad = false;
        engine::Object::Destroy(s->node());
        Frames(1);
    }
}

TEST_F(StudentTest, ACameraSwitchedOnHerRoomTiresOrExcitesHerOnceInAWhile) {
    struct Case {
        const char* what;
        std::vector<StuFlagEnum> flags;
        float change;  // times her recovery
    };
    const Case cases[] = {
        {"slowed by being watched", {StuFlagEnum::LookSlow}, -10},
        {"excited by being watched", {StuFlagEnum::LookExciting}, 5},
        {"indifferent", {}, 0},
    };
    player->state = UnitState::Hiding;
    const int index = MapRoot::AreaToIndex(Area("AreaPoint1"));
    // Index 0 is used below as the view away from her, so her room must have another index or the
    // switch back and forth would change nothing.
    ASSERT_GT(index, 0);
    for (const Case& c : cases) {
        auto g = Grades();
        g->flags = c.flags;
        StudentController* s = Make({0, 0, 2}, g);
        ASSERT_EQ(s->State(), UnitState::GRAND) << c.what;
        // Her recovery rate comes from her grades, so the expected change is given as a multiple
        // of it: being watched costs ten times the rate or gives five times.
        const float before = s->Stamina(), re = s->attribute->physicalRe;
        // The switch itself triggers the reaction. With no frame before the check, her normal
        // recovery can't blur the difference.
        MapRoot::Instance()->ToCamera(index);
        EXPECT_NEAR(s->Stamina() - before, c.change * re, 1e-3f) << c.what;
        // Switched away and back at once: the cool-down holds the second reaction back.
        MapRoot::Instance()->ToCamera(0);
        // Taken after the first reaction, so only a second one would move it.
        const float after = s->Stamina();
        MapRoot::Instance()->ToCamera(index);
        EXPECT_NEAR(s->Stamina(), after, 1e-3f) << c.what;
        MapRoot::Instance()->ToCamera(0);
        engine::Object::Destroy(s->node());
        Frames(1);
    }
}

TEST_F(StudentTest, WatchedOnTheMonitorSheWeakensAndHerStareDrainsHim) {
    struct Case {
        const char* what;
        StuTerrorEnum weakness;
        bool watched;
        float terror, expectTerror;
        bool staring;
        float drain;
    };
    // With resistance 10 on the easiest difficulty a watched second costs 100 / 20.
    const Case cases[] = {
        {"the monitor frightens her", StuTerrorEnum::Monitor, true, 100, 95, false, 0},
        {"unwatched she recovers", StuTerrorEnum::Monitor, false, 50, 60, false, 0},
        {"recovery stops at full", StuTerrorEnum::Monitor, false, 95, 100, false, 0},
        {"fright stops just below zero", StuTerrorEnum::Monitor, true, 2, -1, false, 0},
        {"another weakness ignores the monitor", StuTerrorEnum::Flash, true, 50, 50, false, 0},
        {"her stare into the camera he watches", StuTerrorEnum::Flash, true, 100, 100, true, 0.14f},
        {"a stare nobody watches", StuTerrorEnum::Flash, false, 100, 100, true, 0},
    };
    player->state = UnitState::Hiding;
    const int index = MapRoot::AreaToIndex(Area("AreaPoint1"));
    for (const Case& c : cases) {
        auto g = Grades();
        g->terrorType = c.weakness;
        StudentController* s = Make({0, 0, 2}, g);
        // Set after Init, which works out her own values, so the round cost of 5 a second holds
        // for each case.
        s->attribute->resistance = 10;
        s->terror = c.terror;
        MapRoot::Instance()->ToCamera(c.watched ? index : 0);
        // One second's rules are run by hand. Watched, 100 becomes 95, while 2 - 5 = -3 is held at
        // -1; unwatched she gains 10, so 50 becomes 60 and 95 stops at 100.
        s->Second();
        EXPECT_NEAR(s->terror, c.expectTerror, 1e-3f) << c.what;
        // Set only after Second has run, so the stare can act in the single tick below and the
        // terror checked above stays free of it.
        s->inLookCamera = c.staring;
        const float san = player->San();
        s->LoginFrame();
        // One tick costs him 0.14, and only when both hold: she stares into the camera and he has
        // that camera open.
        EXPECT_NEAR(san - player->San(), c.drain, 1e-4f) << c.what;
        s->inLookCamera = false;
        MapRoot::Instance()->ToCamera(0);
        engine::Object::Destroy(s->node());
        Frames(1);
    }
}

}  // namespace
