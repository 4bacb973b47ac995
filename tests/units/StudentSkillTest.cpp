// Students' skills on the fixture map, with the roster's own students built from their templates
// and run through the frame loop.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "framework/GameRoot.h"
#include "framework/ResManager.h"
#include "furniture/Furniture_Camera.h"
#include "furniture/TabletControl.h"
#include "map/AreaPoint.h"
#include "tests/units/PlayerFixture.h"
#include "units/StudentSkillData.h"

namespace {

// The tablet as far as skills use it: it remembers what was asked and can be answered.
class FakeTablet : public engine::Behaviour, public TabletControl {
public:
    // Counters rather than flags, so a test can tell one request from a repeated one. reply is
    // what the fake answers with, and it stays 0 until a test sets it.
    int radar = 0, broadcasts = 0, messages = 0;
    float reply = 0;
    // Serving the seam puts this fake in the tablet's place for whoever asks for a TabletControl.
    void Awake() override { Seam<TabletControl>::Serve(this); }
    AreaPoint* NowBroadcastArea() const override { return nullptr; }
    void OpenBroadcast(AreaPoint*) override { ++broadcasts; }
    void AddMessage(const std::string&, const std::vector<std::string>&, bool) override {}
    void EntryMonito(bool) override {}
    void OpenRader() override { ++radar; }
    void ReceivePingloom() override { ++messages; }
    float PingloomValue() const override { return reply; }
};

class SkillTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // Looked up on each SetUp because Fresh runs it again with a new night; the pointers of
        // the night before must not be kept.
        room = BattleManager::AreaPoint()[0];
        pipe = BattleManager::AreaPoint()[1];
        MakePlayer({0, 0, -3});
    }

    // A roster student from her template, set up as the night sets her up.
    StudentController* Make(const std::string& identifier, engine::Vector3 at) {
        // Init comes before the first frame, and that frame has zero length, so the frame loop
        // takes her in without using up any cooldown or drain. Null comes back if the template or
        // its controller is not there.
        engine::Node* n = ResManager::LoadTemplate("Student/" + identifier, true, at);
        EXPECT_NE(n, nullptr) << identifier;
        StudentController* s = n ? n->GetComponent<StudentController>() : nullptr;
        if (!s) return nullptr;
        s->Init();
        engine::Runtime::Step(0);
        return s;
    }
    // Each case of a table on a fresh night: kills, flights and records of one case stay there.
    void Fresh() {
        // Tears the night down and builds another within the same test. Students, cameras and
        // tablets from before are gone afterwards, so each case makes its own.
        PlayerFixture::TearDown();
        SetUp();
    }
    // Counts 60 frames to the second, rounded to the nearest frame: 1.05 s is 63 frames. The extra
    // 0.05 s in many calls carries a test just past a whole-second tick.
    static void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    static void Difficulty(int d) { GameRoot::Instance()->ShowArchive->difficulty = d; }
    // Counts the lines that contain the text, not its occurrences. Expecting 0 after a case that
    // logged the same text relies on Fresh starting with an empty log.
    static int Logged(const std::string& text) {
        int n = 0;
        for (const auto& l : engine::Log::Lines()) n += l.text.find(text) != std::string::npos;
        return n;
    }
    // Flights begun; on this map a flight has nowhere to go and ends at once where she stands.
    static int Fled(const std::string& name) { return Logged(name + "状态变为Flee"); }
    // Besides placing the camera, this enters it as the area's furnCamera by hand; it is through
    // the area that the tests tie it to a room.
    Furniture_Camera* AddCamera(AreaPoint* area) {
        engine::Node* n = ResManager::LoadTemplate("Object/Camera", true, area->node()->position());
        auto* cam = n ? n->GetComponent<Furniture_Camera>() : nullptr;
        if (cam) area->furnCamera.comp = cam;
        engine::Runtime::Step(0);
        return cam;
    }
    void Hold(UnitController* u, const std::string& item) { u->PickUpProp(MakeItem(item)); }

    AreaPoint* room = nullptr;
    AreaPoint* pipe = nullptr;
};

TEST_F(SkillTest, CresselFadesFasterOnTheHardDifficultiesAndRestsInSilence) {
    const struct {
        int difficulty;
        float perSecond;
    } cases[] = {{0, 0.32f}, {1, 0.32f}, {2, 0.44f}, {3, 0.44f}};
    for (const auto& c : cases) {
        Fresh();
        SCOPED_TRACE(c.difficulty);
        Difficulty(c.difficulty);
        StudentController* s = Make("Cressel", {2, 0, 2});
        ASSERT_NE(s, nullptr);
        Seconds(10.05f);
        // Ten whole ticks have passed: 100 - 10 x 0.32 = 96.8 on the two easy settings, and 100 -
        // 10 x 0.44 = 95.6 on the two hard ones.
        EXPECT_NEAR(s->San(), 100 - 10 * c.perSecond, 1e-3f);
        EXPECT_EQ(s->State(), UnitState::GRAND);
        // Her steps go quiet for each rest and come back when she gets up.
        EXPECT_FALSE(s->skill->GrandStart());
        EXPECT_FALSE(s->FreeAS(0)->enabled());
        EXPECT_FALSE(s->skill->GrandEnd());
        EXPECT_TRUE(s->FreeAS(0)->enabled());
    }
}

TEST_F(SkillTest, TavrinRagesOnceBelowFiftyUnlessSheHugsHerPillow) {
    for (bool pillow : {false, true}) {
        Fresh();
        SCOPED_TRACE(pillow);
        StudentController* t = Make("Tavrin", {2, 0, 2});
        StudentController* weak = Make("Durnel", {-2, 0, 2});  // a lower mysterious grade
        ASSERT_TRUE(t && weak);
        if (pillow) Hold(t, "Pillow");
        // Just under the threshold of 50, so the next ticks see her as low without any other
        // damage.
        t->SetSan(49.6f);
        Seconds(3.05f);
        EXPECT_EQ(Logged("发狂了，现在千万不要靠近她"), pillow ? 0 : 1);
        // An attackMaxCount of 99 marks the rage, and the comparison of two truth values checks
        // both cases at once. The rage also cuts her sight from 14 to 3.
        EXPECT_EQ(t->attribute->attackMaxCount == 99, !pillow);
        EXPECT_FLOAT_EQ(t->attribute->sightRange, pillow ? 14.0f : 3.0f);
        // This holds in both cases: the pillow prevents the rage, not the fear she spreads.
        EXPECT_GE(Fled("Durnel"), 1) << "the weaker student runs from her below 50";
        // Even once her cooldown has run out, she rages only once a night.
        const float speed = t->attribute->speed;
        t->skill->skillCool = -1;
        Seconds(1);
        EXPECT_EQ(Logged("发狂了，现在千万不要靠近她"), pillow ? 0 : 1);
        // The speed is compared with the one she had after the first rage, so a second boost would
        // show even if nothing were logged.
        EXPECT_FLOAT_EQ(t->attribute->speed, speed);
    }
}

TEST_F(SkillTest, VelquinsMessageAnsweredCostsHerUnansweredBringsHer) {
    for (bool answered : {true, false}) {
        Fresh();
        SCOPED_TRACE(answered);
        auto* tablet = engine::Node::Create("Tablet")->AddComponent<FakeTablet>();
        StudentController* v = Make("Velquin", {10, 0, 2});  // in the pipe, away from him
        ASSERT_NE(v, nullptr);
        // Slightly below zero, so the skill is due at the first tick and the message goes out
        // within the next 1.05 s.
        v->skill->skillCool = -0.5f;
        Seconds(1.05f);
        ASSERT_EQ(tablet->messages, 1);
        EXPECT_EQ(v->skill->skillCool, 90);
        // The reply is given only after the message has been counted, as an answer to it and not
        // as a value left from before.
        if (answered) tablet->reply = 1;
        // Long enough for her wait to run out. Answered, she has lost 30 by then (100 to 70);
        // unanswered, she has lost nothing but the radar has opened once.
        Seconds(21);
        EXPECT_FLOAT_EQ(v->San(), answered ? 70 : 100);
        EXPECT_EQ(tablet->radar, answered ? 0 : 1);
        EXPECT_EQ(v->Area() == room, !answered) << "unanswered, she appears in his room";
    }
}

TEST_F(SkillTest, ARiderOnTheBackKillsWhenHeTurnsTooFar) {
    const struct {
        int difficulty;
        float turn;
        bool killed;
    } cases[] = {{0, 120, false}, {0, 140, true}, {2, 115, true}, {2, -100, false}};
    // The cases close in on the limit from both sides: 120 is allowed and 140 is fatal on
    // difficulty 0, while on difficulty 2 already 115 kills and 100 the other way does not.
    for (const auto& c : cases) {
        Fresh();
        SCOPED_TRACE(c.turn);
        Difficulty(c.difficulty);
        StudentController* s = Make("Lindow", {1, 0, -2});
        ASSERT_NE(s, nullptr);
        s->skill->skillCool = -100;  // certain to climb on
        // A true result means the skill itself took over the end of her rest, so she is on his
        // back at once, with no frame in between.
        ASSERT_TRUE(s->skill->GrandEnd());
        EXPECT_EQ(s->node()->parent(), player->backRoot.get());
        EXPECT_EQ(s->State(), UnitState::Show);
        // He turns only after she has climbed on, so the whole angle counts as turning with her on
        // his back.
        player->node()->SetLocalEulerAngles({0, c.turn, 0});
        Seconds(1.05f);
        EXPECT_EQ(battle->jumpStudent.Is(s), c.killed);
    }
}

TEST_F(SkillTest, ARiderLetsGoInTimeAndLandsInAnotherRoom) {
    StudentController* s = Make("Brannock", {1, 0, -2});
    ASSERT_NE(s, nullptr);
    s->skill->skillCool = -100;
    ASSERT_TRUE(s->skill->GrandEnd());
    // Stops at the first whole second after she lets go. The bound of 60 keeps a rider who never
    // does from hanging the test; the assert below then reports it.
    for (int i = 0; i < 60 && s->skill->InSkill; ++i) Seconds(1);
    ASSERT_FALSE(s->skill->InSkill);
    EXPECT_NE(s->node()->parent(), player->backRoot.get());
    EXPECT_EQ(s->Area(), pipe);
    EXPECT_EQ(s->State(), UnitState::GRAND);
    EXPECT_LT(player->San(), 100) << "he paid a point a second while she rode";
    EXPECT_EQ(Logged("你感到背后的凉意消失了"), 1);
}

TEST_F(SkillTest, CameraBreakersWreckOnlyARoomsCamera) {
    const struct {
        const char* who;
        bool camera, outage;
        bool wrecked;
    } cases[] = {{"Pellard", true, false, true},
                 {"Pellard", false, false, false},
                 {"Brackle", true, true, true},
                 {"Brackle", true, false, false}};
    for (const auto& c : cases) {
        Fresh();
        SCOPED_TRACE(std::string(c.who) + (c.camera ? " camera" : "") +
                     (c.outage ? " outage" : ""));
        Furniture_Camera* cam = c.camera ? AddCamera(room) : nullptr;
        battle->outage = c.outage;
        StudentController* s = Make(c.who, {2, 0, 2});
        ASSERT_NE(s, nullptr);
        s->skill->skillCool = -40;  // a chance past certainty
        s->pickCD = 0;
        Seconds(1.05f);
        if (cam) {
            EXPECT_EQ(cam->inOperate, c.wrecked);
        }
        // A cooldown of 90 shows that the skill was used. It also covers the case without a
        // camera, where there is nothing to inspect.
        EXPECT_EQ(s->skill->skillCool == 90, c.wrecked) << s->skill->skillCool;
    }
}

TEST_F(SkillTest, BrackleComesBackSoonerAfterAFlight) {
    StudentController* s = Make("Brackle", {2, 0, 2});
    ASSERT_NE(s, nullptr);
    s->skill->FillStart();  // this map has nowhere to run, so the flight hook is called as is
    // Below zero the skill is already due, and -45 lies past the -40 that the camera test above
    // takes as certain for her.
    EXPECT_FLOAT_EQ(s->skill->skillCool, -45);
}

TEST_F(SkillTest, CorvaneScattersTheWeakAndWearsHerselfOut) {
    StudentController* c = Make("Corvane", {2, 0, 2});
    StudentController* weak = Make("Cressel", {-2, 0, 2});    // mysterious C under her B
    StudentController* strong = Make("Lindow", {-2, 0, -2});  // A
    ASSERT_TRUE(c && weak && strong);
    Seconds(2.05f);
    EXPECT_GE(Fled("Cressel"), 1);
    EXPECT_EQ(Fled("Lindow"), 0);
    // Two ticks at 0.37 leave 99.26.
    EXPECT_NEAR(c->San(), 100 - 2 * 0.37f, 1e-3f) << "resting costs her";
}

TEST_F(SkillTest, PexleyFeedsOnPowerWhileRestingAndScaresQuillet) {
    StudentController* p = Make("Pexley", {2, 0, 2});
    StudentController* q = Make("Quillet", {-2, 0, 2});
    ASSERT_TRUE(p && q);
    p->SetSan(50);
    p->skill->skillCool = -0.5f;
    const float power = PlayWnd::RemainPowerNow();
    Seconds(1.05f);
    // One tick gives her 2 (50 to 52) and takes 100 from the night's power. The flight hook below
    // then takes 20 from those 52, which leaves 32.
    EXPECT_FLOAT_EQ(p->San(), 52);
    EXPECT_EQ(p->skill->skillCool, 20);
    EXPECT_FLOAT_EQ(PlayWnd::RemainPowerNow(), power - 100);
    EXPECT_GE(Fled("Quillet"), 1);
    p->skill->FillStart();
    EXPECT_FLOAT_EQ(p->San(), 32) << "fleeing costs her 20";
}

TEST_F(SkillTest, OrsineGoesToCookOnlyWhenABenchStandsTonight) {
    StudentController* o = Make("Orsine", {2, 0, 2});
    ASSERT_NE(o, nullptr);
    o->SetStamina(0);  // rested: an exhausted student keeps resting
    o->skill->skillCool = 0;
    EXPECT_FALSE(o->skill->GrandEnd()) << "no bench: she rests on";
    engine::Node* bench = ResManager::LoadTemplate("Object/CookingBench", true, {10, 0, 3});
    ASSERT_NE(bench, nullptr);
    engine::Runtime::Step(0);
    // Loading the bench doesn't make it part of a room here. It is entered among the pipe's check
    // points by hand, and that is where she is then sent.
    pipe->checkPoint.emplace_back(bench->GetComponent<Furniture_Base>());
    o->skill->skillCool = 5;
    EXPECT_FALSE(o->skill->GrandEnd()) << "not before her cooldown is over";
    o->skill->skillCool = 0;
    EXPECT_TRUE(o->skill->GrandEnd());
    EXPECT_EQ(o->interestPoint.key.Get(), pipe);
    EXPECT_EQ(o->State(), UnitState::Move);
}

TEST_F(SkillTest, VetchComesForTheSunmoteHeCarries) {
    for (int difficulty : {0, 2}) {
        Fresh();
        SCOPED_TRACE(difficulty);
        Difficulty(difficulty);
        StudentController* v = Make("Vetch", {10, 0, 2});
        ASSERT_NE(v, nullptr);
        const float speed = v->attribute->speed;
        v->skill->skillCool = -20;
        Seconds(1.05f);
        // The skill is long due at -20 but finds no target, so it stays due; a second after he
        // picks up the Sunmote it fires and the cooldown stands at exactly 0.
        EXPECT_FALSE(v->interestPoint.key) << "nothing to come for";
        Hold(player, "Sunmote");
        Seconds(1);
        EXPECT_EQ(v->interestPoint.key.Get(), room);
        EXPECT_FLOAT_EQ(v->skill->skillCool, 0);
        EXPECT_FLOAT_EQ(v->attribute->resistance, difficulty >= 2 ? 1 : 0);
        // Measured against the speed taken before the skill fired, because only the gain of 0.1 on
        // the harder setting matters here, not her own speed.
        EXPECT_NEAR(v->attribute->speed, speed + (difficulty >= 2 ? 0.1f : 0), 1e-4f);
    }
}

TEST_F(SkillTest, DurnelShrinksUnderHisGaze) {
    const struct {
        float yaw;  // his facing; she stands straight ahead at yaw 0
        bool drains;
    } cases[] = {{0, true}, {20, true}, {40, false}, {180, false}};
    for (const auto& c : cases) {
        Fresh();
        SCOPED_TRACE(c.yaw);
        player->node()->SetLocalEulerAngles({0, c.yaw, 0});
        StudentController* d = Make("Durnel", {0, 0, -1});
        ASSERT_NE(d, nullptr);
        d->node()->SetEulerAngles({0, 180, 0});  // she faces him
        Seconds(2.05f);
        // The cases put the edge of his gaze between 20 and 40 degrees off straight ahead.
        EXPECT_EQ(d->San() < 100, c.drains) << d->San();
        if (c.drains) {
            EXPECT_EQ(d->noThreat, 3) << "calmed for a few seconds";
        }
    }
}

}  // namespace
