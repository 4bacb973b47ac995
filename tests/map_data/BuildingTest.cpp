/*
 * Checks the authored map against what the game's code expects of it: areas, passages, lockable
 * doors, cameras, the player's start and the room for a night's placements. The fixture loads the
 * scene afresh for each test, so a test may lock rooms or switch furniture without disturbing the
 * next. Most checks walk the list of areas and follow each one to its furniture, neighbours or
 * camera, while the plan geometry comes from the outline helpers. Minimum counts go with many of
 * the loops, because a loop over an empty list would pass without checking a thing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "furniture/Firniture_Bookshelf.h"
#include "furniture/Furniture_Camera.h"
#include "furniture/Furniture_Door.h"
#include "furniture/Furniture_General.h"
#include "furniture/Furniture_Table.h"
#include "furniture/Furniture_Wardrobe.h"
#include "map/MapRoot.h"
#include "tests/map_data/Outline.h"
#include "tests/map_data/PlayMapFixture.h"

using namespace engine;
using outline::Overlap;
using outline::WorldOutline;

namespace {

// World x and z, edges included: a field 115 wide and 70 deep.
bool InMinimap(float x, float z) { return x >= 45.5f && x <= 160.5f && z >= 2.5f && z <= 72.5f; }

// The area's check points that are of type T, in their listed order. An entry that yields null
// fails the cast and is skipped like one of another type.
template <class T>
std::vector<T*> Checked(const AreaPoint* a) {
    std::vector<T*> out;
    for (const auto& h : a->checkPoint)
        if (auto* t = dynamic_cast<T*>(h.Get())) out.push_back(t);
    return out;
}

// Matches the whole name and returns the first hit, so "健身房" does not find "健身房A". Gives null when
// no area has the name.
AreaPoint* ByName(const std::string& areaName) {
    for (AreaPoint* a : BattleManager::AreaPoint())
        if (a->areaName == areaName) return a;
    return nullptr;
}

}  // namespace

TEST_F(PlayMapFixture, LoadsWithoutErrorsWithAreasInMapOrder) {
    ASSERT_NE(scene, nullptr);
    // Each logged error becomes a failure of its own, so one run lists them all.
    for (const auto& e : Errors()) ADD_FAILURE() << e;
    ASSERT_GE(Areas().size(), 24u);
    // List order and numbering must agree: index 6 holds AreaPoint7, whose node is then named
    // "AreaPoint7 - 教室".
    for (size_t i = 0; i < Areas().size(); ++i) {
        EXPECT_EQ(Areas()[i]->areaBaseName, "AreaPoint" + std::to_string(i + 1));
        EXPECT_EQ(Areas()[i]->node()->name(),
                  Areas()[i]->areaBaseName + " - " + Areas()[i]->areaName);
        EXPECT_EQ(Areas()[i]->node()->position().y, 0);
    }
}

TEST_F(PlayMapFixture, HasTheRoomsTheRulesNameAndEveryKindOfRoom) {
    for (const char* kind :
         {"教室", "走廊", "健身房", "食堂", "厕所", "宿舍", "音乐", "办公室", "发电机房"}) {
        // Part of the name is enough here, so "健身房A" counts as a "健身房".
        const bool found = std::any_of(Areas().begin(), Areas().end(), [&](AreaPoint* a) {
            return a->areaName.find(kind) != std::string::npos;
        });
        EXPECT_TRUE(found) << kind;
    }
    ASSERT_NE(ByName("教室"), nullptr);
    ASSERT_NE(ByName("健身房A"), nullptr);
    EXPECT_EQ(Area("AreaPoint7"), ByName("教室"));
    EXPECT_FALSE(Checked<Firniture_Bookshelf>(ByName("教室")).empty());
    // Quillet's, Orsine's and Vetch's favourite rooms exist; the cooking bench sits in Orsine's.
    ASSERT_NE(Area("AreaPoint1"), nullptr);
    ASSERT_NE(Area("AreaPoint4"), nullptr);
    bool bench = false;
    for (auto* g : Checked<Furniture_General>(Area("AreaPoint4")))
        bench = bench || g->FurnitureName() == "CookingBench";
    EXPECT_TRUE(bench);
}

TEST_F(PlayMapFixture, GeneratorRunsInAreaPoint2) {
    Furniture_General* gen = BattleManager::FindGenerator();
    ASSERT_NE(gen, nullptr);
    EXPECT_EQ(gen->node()->name(), "Generator");
    EXPECT_EQ(gen->FurnitureName(), "Generator");
    EXPECT_EQ(gen->area.Get(), Area("AreaPoint2"));
    EXPECT_FALSE(gen->Flag(FurnitureFlag::StudentIgnore));
    EXPECT_TRUE(gen->inOperate);
    EXPECT_FALSE(BattleManager::Outage());
}

TEST_F(PlayMapFixture, FitsTheMinimapAndSameHeightAreasDoNotOverlap) {
    // Testing the corners is enough: the field is a rectangle, so straight edges between corners
    // inside it stay inside too.
    for (AreaPoint* a : Areas())
        for (const Vector2& p : WorldOutline(a))
            EXPECT_TRUE(InMinimap(p.x, p.y)) << a->areaBaseName;
    for (Collider* c : Root("Geometry")->GetComponentsInChildren<Collider>()) {
        // Takes the node's scale as the box's size around its centre. At x 50 a scale of 8 reaches
        // from 46 to 54 and fits, a scale of 10 reaches 45 and fails.
        const Vector3 p = c->WorldCenter(), s = c->node()->lossyScale();
        EXPECT_TRUE(InMinimap(p.x - s.x / 2, p.z - s.z / 2) &&
                    InMinimap(p.x + s.x / 2, p.z + s.z / 2))
            << c->node()->name();
    }
    // Starting at i + 1 tests each pair once. Areas of different height may lie over each other in
    // plan, as a pipe can over a room.
    for (size_t i = 0; i < Areas().size(); ++i)
        for (size_t j = i + 1; j < Areas().size(); ++j)
            if (Areas()[i]->height == Areas()[j]->height) {
                EXPECT_FALSE(Overlap(WorldOutline(Areas()[i]), WorldOutline(Areas()[j])))
                    << Areas()[i]->areaBaseName << " / " << Areas()[j]->areaBaseName;
            }
}

// Both ends list a link with the same passage, which stands in one of the two rooms: a door between
// rooms, a staircase between a room and its pipe.
TEST_F(PlayMapFixture, EveryAreaHasNeighboursThroughTheirPassages) {
    int pipes = 0;
    for (AreaPoint* a : Areas()) {
        SCOPED_TRACE(a->areaBaseName);
        EXPECT_FALSE(a->adjacent.empty());
        pipes += a->IsPipe();
        for (const auto& link : a->adjacent) {
            AreaPoint* b = link.key.Get();
            Furniture_Base* f = link.value.Get();
            ASSERT_NE(b, nullptr);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(b->ArriveFurn(a), f) << b->areaBaseName;
            EXPECT_TRUE(a->Contain(f) || b->Contain(f)) << f->node()->name();
            // Between two rooms the passage has to be a door, and the staircase checks below do
            // not apply.
            if (!a->IsPipe() && !b->IsPipe()) {
                EXPECT_NE(dynamic_cast<Furniture_Door*>(f), nullptr) << f->node()->name();
                continue;
            }
            // The link is met from both ends, so the two are sorted into room and pipe first. If
            // both were pipes, room would be one as well and the next check would fail.
            AreaPoint* room = a->IsPipe() ? b : a;
            AreaPoint* pipe = a->IsPipe() ? a : b;
            EXPECT_FALSE(room->IsPipe());
            ASSERT_NE(dynamic_cast<Furniture_General*>(f), nullptr);
            EXPECT_EQ(f->FurnitureName(), "Staircase");
            EXPECT_TRUE(room->Contain(f));
            // Fatal because the next line reads through the pointer.
            ASSERT_NE(f->relatedTrans.get(), nullptr);
            EXPECT_EQ(f->relatedTrans->GetComponent<AreaPoint>(), pipe);
            // Forward points into the room; the carrier (first child) waits inside the pipe.
            EXPECT_TRUE(room->InArea(f->node()->position() + f->node()->forward() * 1.0f));
            const Vector3 carrier = f->node()->GetChild(0)->position();
            EXPECT_TRUE(pipe->InArea(carrier));
            EXPECT_NEAR(carrier.y, pipe->height, 0.01f);
            // The lookup by position has to pick the pipe, even where a room at another height
            // covers the same spot in plan.
            EXPECT_EQ(BattleManager::WhereArea(carrier), pipe);
        }
    }
    EXPECT_GE(pipes, 3);
}

TEST_F(PlayMapFixture, LockableRoomsLockEveryDoorBehindItsBarrier) {
    int lockable = 0;
    for (AreaPoint* a : Areas()) {
        // Only direct children of ObjectRoot are looked at, so a door nested deeper would not be
        // counted.
        std::vector<Furniture_Door*> doors;
        for (Node* n : a->ObjectRoot->Children())
            if (auto* d = n->GetComponent<Furniture_Door>()) doors.push_back(d);
        if (!a->canLockDoor) continue;
        SCOPED_TRACE(a->areaBaseName);
        // A room marked as lockable but without a door would otherwise pass with nothing checked.
        ASSERT_FALSE(doors.empty());
        // The room is put into its locking state before its doors are asked whether they may lock.
        a->SetInLockDoor(true);
        for (Furniture_Door* d : doors) {
            // Counts doors, not rooms: a room with three doors adds three.
            ++lockable;
            ASSERT_TRUE(d->allowLockDoor());
            EXPECT_TRUE(d->LockDoor());
            EXPECT_TRUE(d->relatedTrans->activeSelf());
        }
        a->SetInLockDoor(false);
        // Ending the room's state is enough to take down every barrier; no door is unlocked by
        // itself.
        for (Furniture_Door* d : doors) EXPECT_FALSE(d->relatedTrans->activeSelf());
    }
    EXPECT_GE(lockable, 10);
}

TEST_F(PlayMapFixture, TenCamerasInDistinctAreasAfterThePlayersView) {
    MapRoot* root = MapRoot::Instance();
    ASSERT_NE(root, nullptr);
    // Slot 0 is the player's view, so ten room cameras need 11 entries.
    ASSERT_GE(root->cameras.size(), 11u);
    ASSERT_NE(root->cameras[0].Get(), nullptr);
    EXPECT_EQ(root->cameras[0]->camera.Get(),
              Root("PlayMap")->Find("Player/headRoot/Camera")->GetComponent<Camera>());
    EXPECT_EQ(MapRoot::PlayerCamera(), root->cameras[0]->camera.Get());
    std::set<AreaPoint*> watched;
    for (size_t i = 1; i < root->cameras.size(); ++i) {
        Furniture_Camera* cam = root->cameras[i].Get();
        ASSERT_NE(cam, nullptr);
        AreaPoint* a = cam->area.Get();
        ASSERT_NE(a, nullptr);
        // insert reports false for an area already in the set, which catches two cameras in one
        // room.
        EXPECT_TRUE(watched.insert(a).second) << a->areaBaseName;
        EXPECT_EQ(a->furnCamera.Get(), cam);
        EXPECT_TRUE(a->Contain(cam));
        ASSERT_NE(cam->camera.Get(), nullptr);
        // An area's index is its camera's slot in root->cameras, so the two must stay in step.
        EXPECT_EQ(MapRoot::AreaToIndex(a), static_cast<int>(i));
        // The lens looks down into its own room: its view meets that room's floor.
        Node* lens = cam->camera->node();
        RaycastHit hit;
        // Only the Ground layer is tested, within 40 units, so furniture on other layers does not
        // stop the ray.
        ASSERT_TRUE(
            Physics::Raycast(lens->position(), lens->forward(), 40, Layers::Mask({"Ground"}), hit))
            << a->areaBaseName;
        // The floors of the watched rooms lie at height 0. Ground geometry hit a centimetre or
        // more above or below that fails.
        EXPECT_LT(std::fabs(hit.point.y), 0.01f)
            << a->areaBaseName << " looks at " << hit.node->name();
        EXPECT_TRUE(a->InArea(hit.point)) << a->areaBaseName;
    }
    // The broadcast switch works only in a watched room.
    for (AreaPoint* a : Areas())
        for (auto* g : Checked<Furniture_General>(a))
            if (g->FurnitureName() == "Switch") {
                EXPECT_TRUE(watched.count(a)) << a->areaBaseName;
            }
}

TEST_F(PlayMapFixture, PlayerStartsInASafeRoomBesideTheBedDed) {
    Node* player = Root("PlayMap")->FindChild("Player");
    ASSERT_NE(player, nullptr);
    for (const char* part : {"headRoot", "handRoot", "backRoot"})
        EXPECT_NE(player->FindDeep(part), nullptr) << part;
    Node* cam = player->Find("headRoot/Camera");
    ASSERT_NE(cam, nullptr);
    // GetChild(0) below needs a child to be there, and the light has to be on the first one.
    ASSERT_GT(cam->childCount(), 0u);
    EXPECT_NE(cam->GetChild(0)->GetComponent<Light>(), nullptr);
    AreaPoint* start = BattleManager::WhereArea(player->position());
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->type, AreaTypeEnum::Safety);
    // A room that allows starts would add its points to the night's start places, and the player's
    // own room must stay out of them.
    EXPECT_FALSE(start->allowStart);
    Node* ded = start->ObjectRoot->FindChild("Ded");
    ASSERT_NE(ded, nullptr);
    auto* bed = ded->GetComponent<Furniture_Wardrobe>();
    ASSERT_NE(bed, nullptr);
    EXPECT_NE(bed->relatedTrans.get(), nullptr);
    EXPECT_LT(Vector3::HorizontalDistance(ded->position(), player->position()), 3.0f);
}

// What a late night asks of the map: free tables for its items, placement points for its
// furniture, start points for its students, and the gym's many points for the cycle parts.
TEST_F(PlayMapFixture, HoldsALateNightsPlacements) {
    BattleManager* bm = BattleManager::Instance();
    ASSERT_NE(bm, nullptr);
    EXPECT_GE(bm->raskPropPoint.size(), 30u);
    EXPECT_GE(bm->raskFurniturePoint.size(), 12u);
    size_t shelves = 0, starts = 0;
    for (AreaPoint* a : Areas()) {
        shelves += Checked<Firniture_Bookshelf>(a).size();
        // Only areas that allow starts add to the total, but the points of every area are checked
        // for lying in it.
        if (a->allowStart) starts += a->startPoints.size();
        for (const Vector2& p : a->startPoints) {
            const Vector3 w = a->ToWorld(p);
            EXPECT_EQ(BattleManager::WhereArea(w), a) << a->areaBaseName;
        }
        // These are offsets from the area's node, added by hand, while the flat start points go
        // through ToWorld.
        for (const Vector3& p : a->specialFurnPoints)
            EXPECT_TRUE(a->InArea(a->node()->position() + p)) << a->areaBaseName;
    }
    EXPECT_GE(shelves, 3u);
    EXPECT_GE(starts, 60u);
    EXPECT_GE(ByName("健身房A")->startPoints.size(), 12u);
}

// Furniture that toggles must take a second operation: the player leaves a hiding place, the
// blackout stops a running generator, the player repairs a wrecked camera.
TEST_F(PlayMapFixture, TogglingFurnitureCanBeWorkedBack) {
    std::vector<Furniture_Base*> toggles;
    for (AreaPoint* a : Areas())
        for (Furniture_Base* f : a->ObjectRoot->GetComponentsInChildren<Furniture_Base>())
            if (dynamic_cast<Furniture_Wardrobe*>(f) || dynamic_cast<Furniture_Camera*>(f) ||
                f->FurnitureName() == "Generator" || f->FurnitureName() == "Shower")
                toggles.push_back(f);
    // Guards the loop below against passing on an empty or shortened list.
    ASSERT_GE(toggles.size(), 16u);
    for (Furniture_Base* f : toggles) {
        // The flag is set directly, as if the first operation were already done, and only the
        // question whether a second is allowed gets asked, with no unit named.
        f->inOperate = true;
        EXPECT_TRUE(f->CanOperate(nullptr)) << f->node()->Path();
    }
}
