/*
 * Checks the two ways in which students turn on the player: the hunt and the jump kill. A hunt
 * starts with the night when there is a boss, or later when the player's sanity drops, and it
 * changes the music, the player's sanity limit and who is present. A jump kill reserves the player
 * for one student, counts down and then loses the night. Students are built by hand with known
 * numbers and must exist before StartNight, which sorts them into the boss and the waiting
 * hunters. BattleManager holds the shared state of both, so tests reset it between cases.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Light.h"
#include "framework/ArchivesData_SO.h"
#include "framework/ResManager.h"
#include "map/AudioManaqer.h"
#include "map/MapRoot.h"
#include "map/NamedMaterial.h"
#include "tests/map/NightFixture.h"
#include "units/HuntControl.h"
#include "units/PlayerController.h"
#include "units/StudentController.h"

namespace {

using engine::Vector3;

// Two thousand silent samples under a name. The tests compare names only, so no sound files are
// needed.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    return std::make_shared<engine::AudioClip>(name, 1, 1000, std::vector<std::int16_t>(2000, 0));
}

// A student that records the voice lines asked of her.
class HuntStudent : public StudentController {
public:
    // The arguments of one PlayAudio call, kept so that tests can check how a line was asked for
    // and not just which one.
    struct Line {
        UnitAudioState state;
        float space;
        bool compulsory;
        bool dialogue;
    };
    std::vector<Line> lines;
    bool IsRelate(const Prop_Base*) const override { return false; }
    bool Outline(bool s) override { return s; }
    std::shared_ptr<const engine::AudioClip> PlayAudio(UnitAudioState state, float space,
                                                       bool compulsory, bool dialogue) override {
        // Only the request is recorded. Returning null means that no voice clip comes back to the
        // caller.
        lines.push_back({state, space, compulsory, dialogue});
        return nullptr;
    }
    int Said(UnitAudioState state) const {
        int n = 0;
        // Each comparison adds 1 when the state matches and 0 when it does not.
        for (const Line& l : lines) n += l.state == state;
        return n;
    }
    void LoginFrame() override {}
    void Second() override {}

protected:
    std::string SoundGroup() const override { return "StudentSound"; }
};

// Swaps in a changed copy of the attributes and leaves the old object untouched for others that
// may hold it. Call it before JumpKill, which takes the wait as the length of its countdown.
void SetJumpWait(StudentController* s, float wait) {
    auto attr = std::make_shared<UnitAttrData_SO>(*s->attribute->AttrCfg);
    attr->jumpWaitTime = wait;
    s->attribute->AttrCfg = attr;
}

// A loaded map with a player and named tunes, but no students and no running night. Each test adds
// its students first and then calls StartNight.
class HuntTest : public NightFixture {
protected:
    void SetUp() override {
        NightFixture::SetUp();
        // The clips are registered ahead of the night and the map, so the night's Bgm finds its
        // tune under the Audio/ prefix.
        ResManager::adDic()["Audio/NightTune"] = Clip("NightTune");
        ResManager::adDic()["Audio/Effect/TerrorSound0"] = Clip("TerrorSound0");
        auto night = std::make_shared<OutpostData_SO>();
        night->Bgm = "NightTune";
        OutpostManager::SetOutpost(night, false);
        LoadMap();
        player = engine::Node::Create("Player")->AddComponent<PlayerController>();
        BattleManager::Player = NightUnitRef(player);
        Frames(1);
    }
    void TearDown() override {
        // The clip table and the list of hunters are shared by the whole program and would carry
        // over into the next test.
        ResManager::adDic().clear();
        BattleManager::Hunters.clear();
        NightFixture::TearDown();
    }

    // Builds a student with the flags that decide her part in the hunt: Boss starts it, Hunter
    // waits for her turn, and none means she only steps aside. The attack and stamina numbers are
    // small and distinct so that a hunt's changes to them stand out. Her theme is named after her
    // id, which lets MusicNow tell who is hunting.
    HuntStudent* MakeStudent(const std::string& id, std::vector<StuFlagEnum> flags,
                             Vector3 at = {0, 0, 3}) {
        auto* s = engine::Node::Create(id)->AddComponent<HuntStudent>();
        s->node()->SetPosition(at);
        auto attr = std::make_shared<UnitAttrData_SO>();
        attr->flags = std::move(flags);
        s->attribute = std::make_shared<UnitData_SO>();
        s->attribute->AttrCfg = attr;
        s->attribute->Identifier = id;
        s->attribute->physicalMax = 6;
        s->attribute->attackMinCount = 1;
        s->attribute->attackMaxCount = 2;
        s->attribute->attackSpeed = 8;
        s->music = Clip(id + "Theme");
        // The night finds its students through this list, so one left out of it would take no part
        // in the hunt.
        BattleManager::Instance()->students.emplace_back(s);
        return s;
    }
    // The clip of the one music source playing; "" while a cross-fade still plays two.
    static std::string MusicNow() {
        std::string name;
        int playing = 0;
        // Two sources play at once during a cross-fade. The count tells that apart from a single
        // tune, so a half-finished change is not taken for either one.
        for (const auto& slot : AudioManaqer::Instance()->audMusics)
            if (slot.key && slot.key->isPlaying() && slot.key->clip())
                name = slot.key->clip()->name(), ++playing;
        return playing == 1 ? name : "";
    }
    static BattleManager& Bm() { return *BattleManager::Instance(); }

    PlayerController* player = nullptr;
};

TEST_F(HuntTest, TheBossHuntsFromTheStartAndTheOthersWaitTheirTurn) {
    HuntStudent* plain = MakeStudent("Plain", {});
    HuntStudent* chaser = MakeStudent("Chaser", {StuFlagEnum::Hunter});
    HuntStudent* boss = MakeStudent("Boss", {StuFlagEnum::Boss});
    StartNight();

    EXPECT_EQ(BattleManager::Hunter(), boss);
    // The chaser stays in the waiting list. The boss hunts from outside it, so it holds one entry
    // and not two.
    ASSERT_EQ(BattleManager::Hunters.size(), 1u);
    EXPECT_TRUE(BattleManager::Hunters[0].Is(chaser));
    EXPECT_TRUE(boss->crazy);
    ASSERT_EQ(boss->lines.size(), 1u);
    // Her opening line is forced and has no spacing, so an earlier line cannot hold it back.
    EXPECT_EQ(boss->lines[0].state, UnitAudioState::Other2);
    EXPECT_EQ(boss->lines[0].space, 0);
    EXPECT_TRUE(boss->lines[0].compulsory);
    EXPECT_EQ(MusicNow(), "BossTheme");
    // A boss hunt lowers the limit to 80, and the player's sanity comes down with it. A hunt by a
    // waiting hunter lowers it to 50.
    EXPECT_FLOAT_EQ(player->sanMax, 80);
    EXPECT_FLOAT_EQ(player->San(), 80);
    // The boss keeps her numbers, and nobody withdraws for her.
    EXPECT_EQ(boss->attribute->attackMinCount, 1);
    EXPECT_FLOAT_EQ(boss->attribute->attackSpeed, 8);
    for (HuntStudent* s : {plain, chaser, boss})
        EXPECT_TRUE(s->node()->activeSelf()) << s->Identifier();
}

TEST_F(HuntTest, WithoutABossTheNightStartsWithNoHunt) {
    MakeStudent("Chaser", {StuFlagEnum::Hunter});
    StartNight();
    EXPECT_EQ(BattleManager::Hunter(), nullptr);
    // The hunter is listed and ready, but without a boss nothing has let her loose, so the limit
    // stays at 100.
    EXPECT_EQ(BattleManager::Hunters.size(), 1u);
    EXPECT_FLOAT_EQ(player->sanMax, 100);
}

TEST_F(HuntTest, LowSanityLetsTheNextHunterLooseUntilHerSanityIsGone) {
    HuntStudent* plain = MakeStudent("Plain", {});
    HuntStudent* chaser = MakeStudent("Chaser", {StuFlagEnum::Hunter});
    StartNight();
    // A sanity of 2 lasts for two drains of 1.1, which keeps the hunt short. The negative stamina
    // makes the refill at its start visible.
    chaser->SetSan(2);
    chaser->SetStamina(-20);

    player->SetSan(50);  // the player's own trigger
    ASSERT_EQ(BattleManager::Hunter(), chaser);
    // Let loose, she leaves the waiting list, so she cannot be picked a second time.
    EXPECT_TRUE(BattleManager::Hunters.empty());
    // The others are hidden for the hunt and held in Show, which keeps the field to the hunter.
    EXPECT_FALSE(plain->node()->activeSelf());
    EXPECT_EQ(plain->State(), UnitState::Show);
    EXPECT_TRUE(chaser->node()->activeSelf());
    EXPECT_EQ(chaser->State(), UnitState::GRAND);
    // Unlike the boss she is strengthened: attack counts of 1 and 2 become 6 and 7, and the attack
    // speed goes from 8 to 4.
    EXPECT_EQ(chaser->attribute->attackMinCount, 6);
    EXPECT_EQ(chaser->attribute->attackMaxCount, 7);
    EXPECT_FLOAT_EQ(chaser->attribute->attackSpeed, 4);
    EXPECT_FLOAT_EQ(chaser->Stamina(), 6);
    EXPECT_EQ(MusicNow(), "ChaserTheme");
    EXPECT_FLOAT_EQ(player->sanMax, 50);
    EXPECT_FLOAT_EQ(player->San(), 50);

    // Each second drains 1.1 and refills her stamina; she stands in the player's room and says so.
    chaser->SetStamina(0);
    // Just past one tick of the hunt, so exactly one drain has happened: 2 - 1.1 = 0.9.
    Seconds(1.05f);
    EXPECT_NEAR(chaser->San(), 0.9f, 1e-4);
    EXPECT_FLOAT_EQ(chaser->Stamina(), 6);
    EXPECT_EQ(chaser->Said(UnitAudioState::Move), 1);
    EXPECT_EQ(BattleManager::Hunter(), chaser);

    // Her sanity gone, she is rescued: she takes her leave while the others go back to rest.
    Seconds(1);
    // The second drain takes 0.9 below zero, and that ends the hunt within the same tick.
    EXPECT_EQ(BattleManager::Hunter(), nullptr);
    EXPECT_TRUE(plain->node()->activeSelf());
    EXPECT_EQ(plain->State(), UnitState::GRAND);
    EXPECT_EQ(chaser->State(), UnitState::Show);
    EXPECT_FLOAT_EQ(player->sanMax, 100);
    // The drain stops with the hunt, the farewell ends with her gone, the night's music is back.
    engine::Handle<HuntStudent> leaving = chaser;
    // The handle turns empty once its student is destroyed, so it can be tested afterwards, where
    // the plain pointer could not.
    Seconds(5.5f);
    EXPECT_FALSE(leaving);
    EXPECT_EQ(MusicNow(), "NightTune");
}

TEST_F(HuntTest, AHunterWhoLeavesTheNightEndsTheHunt) {
    HuntStudent* plain = MakeStudent("Plain", {});
    HuntStudent* chaser = MakeStudent("Chaser", {StuFlagEnum::Hunter});
    StartNight();
    player->SetSan(40);
    ASSERT_EQ(BattleManager::Hunter(), chaser);
    // She goes without her sanity running out. The hunt has to notice at its next one-second tick
    // that its hunter is gone, bring the others back and lift the limit.
    engine::Object::Destroy(chaser->node());
    Seconds(1.05f);
    EXPECT_EQ(BattleManager::Hunter(), nullptr);
    EXPECT_TRUE(plain->node()->activeSelf());
    EXPECT_FLOAT_EQ(player->sanMax, 100);
}

// Adds two students and a running night. The attacker stands behind the player and the other one
// to the side, so the angle from which a kill starts is known.
class JumpKillTest : public HuntTest {
protected:
    void SetUp() override {
        HuntTest::SetUp();
        attacker = MakeStudent("Attacker", {}, {0, 0, -3});  // straight behind the player
        other = MakeStudent("Other", {}, {3, 0, 0});
        StartNight();
        // The fixture map has no navmesh to warp onto.
        attacker->agent->SetEnabled(false);
    }
    HuntStudent* attacker = nullptr;
    HuntStudent* other = nullptr;
};

TEST_F(JumpKillTest, RefusedLateOnTheClockForAnotherStudentOrDuringACountdown) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"at 18 h", [] { Play().time = 6 * 60; }},
        {"another student holds the kill", [this] { BattleManager::WaitJumpKill(other); }},
        {"a countdown runs", [] { Bm().downCount = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Time, countdown and stage are all cleared first, so each case is refused for its own
        // reason and not for one left by the case before.
        Play().time = 0;
        Bm().downCount = -1;
        Bm().jumpStudent = {};
        c.arrange();
        // Read after the case is arranged, because the last one sets a countdown of 2 that the
        // refused kill must leave alone.
        const float count = Bm().downCount;
        BattleManager::JumpKill(attacker);
        EXPECT_FLOAT_EQ(Bm().downCount, count);
        EXPECT_EQ(attacker->State(), UnitState::GRAND);
        EXPECT_NE(player->State(), UnitState::JUMP);
        EXPECT_TRUE(engine::Log::Contains("尝试跳杀"));
    }
    // After 5 PM not even the stage can be taken.
    Play().time = 6 * 60;
    Bm().jumpStudent = {};
    // Taking the stage is refused by the same clock limit, so jumpStudent stays empty.
    BattleManager::WaitJumpKill(attacker);
    EXPECT_FALSE(Bm().jumpStudent);
}

TEST_F(JumpKillTest, TheStudentWhoTookTheStageKillsAndCountsIt) {
    player->SetFlashlight(true);
    // Reserves the player for one student before the kill itself: his agent is switched off so
    // that he cannot walk away, and his flashlight goes out.
    BattleManager::WaitJumpKill(attacker);
    EXPECT_TRUE(Bm().jumpStudent.Is(attacker));
    EXPECT_FALSE(player->agent->enabled());
    EXPECT_FALSE(player->flashlightState);

    SetJumpWait(attacker, 2.5f);
    auto& counts = ArchivesData_SO::playArchive()->jumpCount;
    // The count lives in the archive and need not start at zero, so the test looks at the
    // difference.
    const int before = counts.TryGet("Attacker", 0);
    BattleManager::JumpKill(attacker);
    // The countdown takes its length from the killer's own wait time.
    EXPECT_FLOAT_EQ(Bm().downCount, 2.5f);
    EXPECT_EQ(counts.TryGet("Attacker", 0), before + 1);
    EXPECT_EQ(player->State(), UnitState::JUMP);
    EXPECT_EQ(attacker->State(), UnitState::JUMP);
    // The student who is not killing is put out of the way for the scene, as in a hunt.
    EXPECT_EQ(other->State(), UnitState::Show);
    ASSERT_FALSE(attacker->lines.empty());
    const auto& line = attacker->lines.back();
    EXPECT_EQ(line.state, UnitAudioState::Jump);
    EXPECT_TRUE(line.compulsory && line.dialogue);
    EXPECT_EQ(line.space, 0);

    // Nobody else gets a second one while it runs.
    BattleManager::JumpKill(other);
    // The refusal has to come before anything is counted, so her entry in the archive stays at 0.
    EXPECT_EQ(other->State(), UnitState::Show);
    EXPECT_EQ(counts.TryGet("Other", 0), 0);
}

TEST_F(JumpKillTest, TheAngleDecidesBehindOrInFrontAndWhereTheKillerStands) {
    // The player stands at the origin facing +z.
    struct Case {
        // Input first: where the attacker starts and the mode asked for. With None the angle picks
        // the mode; any other mode is kept whatever the angle.
        Vector3 at;
        DeathMode given, expected;
        Vector3 placed;  // where the attacker ends up
        Vector3 facing;  // the player's facing afterwards
    };
    // Behind means more than 90 degrees from the player's facing: (3, 0, -0.5) is just past it,
    // while (3, 0, 0) is exactly abeam and counts as in front. From behind she is set 1.5 behind
    // his back and he does not turn. From the front she is set 2 away on the line between them, so
    // (0, 0, 4) becomes (0, 0, 2), and he turns to her. Crazy moves nobody.
    const Case cases[] = {
        {{0, 0, -3}, DeathMode::None, DeathMode::Assassin, {0, 0, -1.5f}, {0, 0, 1}},
        {{3, 0, -0.5f}, DeathMode::None, DeathMode::Assassin, {0, 0, -1.5f}, {0, 0, 1}},
        {{3, 0, 0}, DeathMode::None, DeathMode::Jump, {2, 0, 0}, {1, 0, 0}},  // exactly abeam
        {{0, 0, 4}, DeathMode::None, DeathMode::Jump, {0, 0, 2}, {0, 0, 1}},
        {{0, 0, 4}, DeathMode::Assassin, DeathMode::Assassin, {0, 0, -1.5f}, {0, 0, 1}},
        {{-3, 0, -3}, DeathMode::Crazy, DeathMode::Crazy, {-3, 0, -3}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.at.x << "," << c.at.z << " mode " << static_cast<int>(c.given));
        // The last kill may have turned the player and left a countdown and a killer in place. Any
        // of these would change the angle or get the next kill refused.
        player->node()->SetPosition({0, 0, 0});
        player->node()->SetRotation(engine::Quaternion::identity());
        attacker->node()->SetPosition(c.at);
        Bm().downCount = -1;
        Bm().jumpStudent = {};
        BattleManager::JumpKill(attacker, c.given);
        EXPECT_EQ(player->deathMode, c.expected);
        EXPECT_LT(Vector3::Distance(attacker->Pos(), c.placed), 1e-3f);
        EXPECT_LT(Vector3::Distance(player->Forward(), c.facing), 1e-3f);
        // In Crazy mode she is neither moved nor turned, so there is no target point or facing to
        // check.
        if (c.expected != DeathMode::Crazy) {
            EXPECT_LT(Vector3::Distance(attacker->TargetPoint(), c.placed), 1e-3f);
            // She turns to face the player.
            EXPECT_GT(
                Vector3::Dot(attacker->Forward(), (player->Pos() - attacker->Pos()).normalized()),
                0.999f);
        }
    }
}

TEST_F(JumpKillTest, TheCountdownFadesThePictureAndLosesTheNight) {
    // One unit ahead of the player and three to the side, which is in front of him and therefore
    // gives a Jump.
    attacker->node()->SetPosition({3, 0, 1});
    SetJumpWait(attacker, 1);
    BattleManager::JumpKill(attacker);
    ASSERT_EQ(player->deathMode, DeathMode::Jump);
    // Something turns the player away before the end; the end turns him back to his killer.
    player->node()->SetRotation(engine::Quaternion::Euler(0, 180, 0));
    // The wait is 1 second: at 0.9 the night still runs, and at 1.1 it must be lost.
    Seconds(0.9f);
    EXPECT_EQ(PlayWnd::nightEnd, PlayWnd::NightEnd::None);
    Seconds(0.2f);
    // -1 is the resting value, so the countdown has ended and cannot lose the night a second time.
    EXPECT_FLOAT_EQ(Bm().downCount, -1);
    EXPECT_EQ(PlayWnd::nightEnd, PlayWnd::NightEnd::Lose);
    EXPECT_GT(Vector3::Dot(player->Forward(), (attacker->Pos() - player->Pos()).normalized()),
              0.999f);
    // The fade goes on after the loss. By now the main light has come down to 0.05 and the blur
    // has reached 16.
    Seconds(2.2f);
    EXPECT_NEAR(MapRoot::Instance()->mainLight->intensity(), 0.05f, 1e-5);
    EXPECT_NEAR(NamedMaterial::GetFloat("Blur", "Screen/Blur", "_BlurSize"), 16, 1e-4);
}

TEST_F(JumpKillTest, AKillerWithNoWaitStillEndsTheNight) {
    // A countdown of 0 has to count as running, since only -1 means none. If 0 were taken for
    // idle, the player would stay caught and the night would not end.
    SetJumpWait(attacker, 0);
    BattleManager::JumpKill(attacker);
    Frames(2);
    EXPECT_EQ(PlayWnd::nightEnd, PlayWnd::NightEnd::Lose);
}

}  // namespace
