/*
 * Checks what students decide on entering a state, on a small map with the night already started.
 * A test makes a student with uniform grades, adjusts her data or the rooms, calls SetState and
 * then reads the chosen list, target or wait straight from the state object. Since the choice is
 * made on entry, such changes have to come before SetState. Choices with a random part are tested
 * as ranges or sets of allowed results, and rooms changed by a case are put back for the next one.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "furniture/Furniture_Base.h"
#include "furniture/Furniture_Data.h"
#include "furniture/Furniture_Door.h"
#include "map/AreaPoint.h"
#include "tests/map/NightFixture.h"
#include "units/PlayerController.h"
#include "units/Stu_State_Deadline.h"
#include "units/Stu_State_Kill.h"
#include "units/Stu_State_Move.h"
#include "units/Stu_State_Patrol.h"
#include "units/StudentController.h"

namespace {

// The choices students make on the small map: what to search, where to go, how to strike.
// Rooms AreaPoint1-2-3 lie in a row through doors, the pipe AreaPoint5 over AreaPoint2.
class StudentChoiceTest : public NightFixture {
protected:
    void SetUp() override {
        NightFixture::SetUp();
        LoadMap("../../map/fixtures/SmallMap");
        engine::Node* n = engine::Resources::Instantiate("Player", nullptr, {20, 0, -3});
        player = n->GetComponent<PlayerController>();
        // The night reads the player through this static reference, so it is set before
        // StartNight.
        BattleManager::Player = NightUnitRef(player);
        StartNight();
        Frames(1);
        player->state = UnitState::Hiding;  // unseen unless a case shows him
    }
    // The reference is static and would outlive the test, so it is emptied before the base fixture
    // tears the night down.
    void TearDown() override {
        BattleManager::Player = {};
        NightFixture::TearDown();
    }

    // Makes a student whose eight grades are all the same, so one argument moves all her abilities
    // together. The data is attached before Init, and the frame at the end lets her settle before
    // the test acts.
    StudentController* Make(engine::Vector3 at, Rank all = Rank::C) {
        engine::Node* n = engine::Node::Create("Tester");
        n->SetPosition(at);
        n->SetLayer(engine::Layers::Unit);
        n->AddComponent<engine::CapsuleCollider>()->center = {0, 1, 0};
        auto* s = n->AddComponent<StudentController>();
        s->attribute = std::make_shared<UnitData_SO>();
        s->attribute->name = s->attribute->Identifier = "Tester";
        // The member always points at the data of the student made last. Tests that change it work
        // on a copy and assign that to her afterwards.
        attr = std::make_shared<UnitAttrData_SO>();
        attr->E_physical = attr->E_physicalMax = attr->E_ignoble = attr->E_mysterious = all;
        attr->E_speed = attr->E_attackSpeed = attr->E_surprise = attr->E_sightRange = all;
        s->attribute->AttrCfg = attr;
        s->Init();
        // ALockedRoomKeepsAChaserFromTheKillEvenAtArmsLength lowers this to -1 before its chase.
        s->noThreat = 99;
        Frames(1);
        return s;
    }
    template <class T>
    static T* State(StudentController* s, UnitState id) {
        // Gives null when the state registered under that id is not of type T.
        return dynamic_cast<T*>(s->_fsm->Get(id));
    }
    // Plain furniture of that name listed for searching in a room.
    static Furniture_Base* Piece(AreaPoint* a, const std::string& name, float x) {
        engine::Node* n = engine::Node::Create(name);
        n->SetPosition(a->node()->position() + engine::Vector3(x, 0, 4));
        auto* f = n->AddComponent<Furniture_Base>();
        f->cfg = std::make_shared<Furniture_Data>();
        f->cfg->furnitureName = name;
        a->checkPoint.emplace_back(f);
        return f;
    }
    // The small map has no walkable mesh: with the agent off a jump moves the student directly.
    static void Unpin(StudentController* s) { s->agent->SetEnabled(false); }
    // The extra frame completes the destruction, so the next case does not start with the previous
    // student still around.
    static void Clear(StudentController* s) {
        engine::Object::Destroy(s->node());
        Frames(1);
    }

    PlayerController* player = nullptr;
    std::shared_ptr<UnitAttrData_SO> attr;
};

TEST_F(StudentChoiceTest, TheSearchListKeepsFavouritesFirstAndDropsAtRandom) {
    struct Case {
        const char* what;
        int pieces;
        bool withBed, checkBeds;
        size_t kept;  // favourite included
    };
    // ignoble 5 drops floor(10 - 0.5) = 9 pieces, always leaving one besides the favourite.
    const Case cases[] = {
        {"twelve pieces", 12, false, false, 1 + 3},
        {"five pieces", 5, false, false, 1 + 1},
        {"a bed she leaves out", 1, true, false, 1 + 1},
        {"a bed she searches", 0, true, true, 1 + 1},  // the bed is all she can keep
    };
    // Twelve boxes less 9 leave 3, and with the favourite 4. Five boxes would all be dropped, but
    // one must stay, so 2 remain. In the third case the bed is not a candidate at all, which
    // leaves the single box beside the favourite.
    for (const Case& c : cases) {
        AreaPoint* room = Area("AreaPoint3");
        room->checkPoint.clear();
        Furniture_Base* fav = Piece(room, "Fav", -4);
        // Boxes are spaced half a metre apart from x = -3, so even twelve of them end at 2.5,
        // short of the bed at 4.
        for (int i = 0; i < c.pieces; ++i) Piece(room, "Box", -3.0f + i * 0.5f);
        Furniture_Base* bed = c.withBed ? Piece(room, "Ded", 4) : nullptr;
        StudentController* s = Make({20, 0, 0});
        // Starts from a copy of the grades, so that only the preference and the flag differ from
        // the plain student.
        auto g = std::make_shared<UnitAttrData_SO>(*attr);
        g->preferenceFurniture = {"Fav"};
        if (c.checkBeds) g->flags = {StuFlagEnum::CheckDed};
        s->attribute->AttrCfg = g;
        s->SetState(UnitState::PATROL);
        auto* patrol = State<Stu_State_Patrol>(s, UnitState::PATROL);
        ASSERT_EQ(patrol->furnitures.size(), c.kept) << c.what;
        EXPECT_EQ(patrol->furnitures.front().Get(), fav) << c.what;
        if (bed) {
            const bool listed = std::any_of(patrol->furnitures.begin(), patrol->furnitures.end(),
                                            [bed](const auto& h) { return h.Get() == bed; });
            EXPECT_EQ(listed, c.checkBeds) << c.what;
        }
        Clear(s);
    }
}

TEST_F(StudentChoiceTest, TheNextRoom) {
    struct Case {
        const char* what;
        engine::Vector3 at;
        Rank grades;
        const char* lastArea;
        bool coldWeakness;
        float thirdRoomTemperature;
        std::vector<std::string> allowed;
    };
    const Case cases[] = {
        // The player in AreaPoint3 draws a student of ignoble 10 into the next room on his way.
        {"drawn toward the player", {10, 0, 2}, Rank::S, "", false, 24, {"AreaPoint3"}},
        {"never back where the trip ended",
         {10, 0, 2},
         Rank::E,
         "AreaPoint1",
         false,
         24,
         {"AreaPoint2", "AreaPoint3", "AreaPoint5"}},
        {"never into the cold",
         {10, 0, 2},
         Rank::E,
         "AreaPoint1",
         true,
         16,
         {"AreaPoint2", "AreaPoint5"}},
    };
    for (const Case& c : cases) {
        // The room is drawn at random, so each case is repeated with twelve fixed seeds. A failure
        // can be repeated exactly, and no seed may leave the allowed set.
        for (int seed = 1; seed <= 12; ++seed) {
            engine::Random::Seed(seed);
            StudentController* s = Make(c.at, c.grades);
            if (c.coldWeakness) {
                auto g = std::make_shared<UnitAttrData_SO>(*attr);
                g->terrorType = StuTerrorEnum::Cold;
                s->attribute->AttrCfg = g;
            }
            Area("AreaPoint3")->temperature = c.thirdRoomTemperature;
            auto* move = State<Stu_State_Move>(s, UnitState::Move);
            // Has to be set before the state is entered, because the target is picked on entry. An
            // empty name means no earlier trip.
            if (*c.lastArea) move->lastArea = Area(c.lastArea);
            s->SetState(UnitState::Move);
            AreaPoint* t = move->targetArea.Get();
            ASSERT_NE(t, nullptr) << c.what;
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), t->areaBaseName),
                      c.allowed.end())
                << c.what << ": " << t->areaBaseName;
            // The map is shared by the cases, so the room is warmed again before the next student
            // is made.
            Area("AreaPoint3")->temperature = 24;
            Clear(s);
        }
    }
}

TEST_F(StudentChoiceTest, AMysteriousStudentInALockedRoomAlwaysSlipsAway) {
    StudentController* s = Make({0, 0, 2}, Rank::S);
    Unpin(s);
    s->SetStamina(s->attribute->physicalMax);  // rested enough to answer an interest
    player->node()->SetPosition({40, 0, 0});   // out of the way: no last leg on foot to him
    player->area = Area("AreaPoint4");
    Area("AreaPoint1")->inLockDoor = true;
    s->SetInterestPoint(Area("AreaPoint3"), {20, 0, 0});
    // No frame runs between the interest and this check: she must already be in the other room,
    // which rules out walking there through the locked door.
    EXPECT_EQ(BattleManager::WhereArea(s->Pos()), Area("AreaPoint3"));
    EXPECT_TRUE(State<Stu_State_Move>(s, UnitState::Move)->lastAvoid);
    Area("AreaPoint1")->inLockDoor = false;
}

TEST_F(StudentChoiceTest, AStalkerStrikesAfterAWaitSetByHerIgnoble) {
    for (Rank r : {Rank::S, Rank::E}) {
        StudentController* s = Make({20, 0, -1}, r);
        player->state = UnitState::GRAND;
        s->SetState(UnitState::KILL);
        const float wait = State<Stu_State_Kill>(s, UnitState::KILL)->waitTime;
        // 15 - ignoble x [0.8, 1.2]: ignoble 10 gives 3 to 7 s, ignoble 2 12.6 to 13.4 s.
        if (r == Rank::S) {
            EXPECT_GE(wait, 3);
            EXPECT_LE(wait, 7);
        } else {
            EXPECT_GE(wait, 12.6f);
            EXPECT_LE(wait, 13.4f);
        }
        // While she stalks she moves at half her normal speed.
        EXPECT_FLOAT_EQ(s->Speed(), 0.5f * s->attribute->speed);
        Clear(s);
    }
}

TEST_F(StudentChoiceTest, TheDeadlinePutsTheFirstBeforeThePlayerAndTheNextBesideHer) {
    player->state = UnitState::GRAND;
    player->node()->SetPosition({20, 0, 0});
    player->node()->SetRotation(engine::Quaternion::Euler(0, 0, 0));
    StudentController* first = Make({22, 0, 3});
    StudentController* second = Make({17, 0, 0});
    Unpin(first);
    Unpin(second);
    first->SetState(UnitState::DEADLINE);
    // He is turned to face her, and she stands 2 m before him.
    EXPECT_NEAR(engine::Vector3::Distance(first->Pos(), player->Pos()), 2, 0.01f);
    // A dot product above 0.99 allows him to be off by about 8 degrees.
    EXPECT_GT(engine::Vector3::Dot(player->Forward(), (first->Pos() - player->Pos()).normalized()),
              0.99f);
    second->SetState(UnitState::DEADLINE);
    // She came from x = 17 and ends at 18, so she too stands 2 m from the player at x = 20, on the
    // side she came from.
    EXPECT_LT(engine::Vector3::Distance(second->Pos(), {18, 0, 0}), 0.01f);
    const float wait = State<Stu_State_Deadline>(second, UnitState::DEADLINE)->waitTime;
    EXPECT_GE(wait, 16);
    EXPECT_LE(wait, 29);
    // Leaving the night for a menu ends the wait without a kill.
    EventManager::Trigger("GameEnd_Stu");
    EXPECT_EQ(first->State(), UnitState::Show);
    EXPECT_EQ(second->State(), UnitState::Show);
}

TEST_F(StudentChoiceTest, ALockedRoomKeepsAChaserFromTheKillEvenAtArmsLength) {
    // The same scene is played twice. The locked pass shows the kill held back; the open pass
    // shows that the distance and the twelve frames are enough for it, so the first result is due
    // to the lock alone.
    for (bool locked : {true, false}) {
        engine::Node* p = player->node();
        p->SetPosition({4.4f, 0, 0});
        player->area = Area("AreaPoint1");
        player->state = UnitState::GRAND;
        // She stands 1.4 m from him, with the door between their two areas.
        StudentController* s = Make({5.8f, 0, 0});
        Unpin(s);
        s->area = Area("AreaPoint2");
        Area("AreaPoint1")->inLockDoor = locked;
        s->noThreat = -1;
        s->SetState(UnitState::Chase);
        Frames(12);
        // JUMP is the state that shows the kill has begun; GRAND means he was left alone.
        EXPECT_EQ(player->State(), locked ? UnitState::GRAND : UnitState::JUMP)
            << (locked ? "locked" : "open");
        Area("AreaPoint1")->inLockDoor = false;
        if (!locked) break;
        Clear(s);
    }
}

}  // namespace
