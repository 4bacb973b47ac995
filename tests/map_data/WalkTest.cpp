#include <gtest/gtest.h>

#include "engine/nav/NavigationServer.h"
#include "furniture/Furniture_Door.h"
#include "furniture/Furniture_General.h"
#include "tests/map_data/Outline.h"
#include "tests/map_data/PlayMapFixture.h"

using namespace engine;

namespace {

// A walk that ends where it was asked to, not at the nearest reachable spot.
bool Walks(Vector3 from, Vector3 to, float* length = nullptr) {
    std::vector<Vector3> corners;
    if (NavigationServer::Current()->CalculatePath(from, to, corners) != PathStatus::Complete ||
        corners.empty())
        return false;
    if (Vector3::HorizontalDistance(corners.back(), to) > 0.5f ||
        std::fabs(corners.back().y - to.y) > 0.5f)
        return false;
    if (length) {
        *length = 0;
        for (size_t i = 1; i < corners.size(); ++i)
            *length += Vector3::Distance(corners[i - 1], corners[i]);
    }
    return true;
}

std::vector<Furniture_Door*> Doors(const AreaPoint* a) {
    std::vector<Furniture_Door*> out;
    for (Node* n : a->ObjectRoot->Children())
        if (auto* d = n->GetComponent<Furniture_Door>()) out.push_back(d);
    return out;
}

}  // namespace

// Rooms are walked to from the player's start; a pipe from the carrier of each of its staircases.
// Start points and furniture points must not lie inside furniture.
TEST_F(PlayMapFixture, EveryAreaIsReachableFromThePlayersStart) {
    ASSERT_TRUE(NavigationServer::Current()->HasNavMesh());
    const Vector3 start = Root("PlayMap")->FindChild("Player")->position();
    for (AreaPoint* a : Areas()) {
        SCOPED_TRACE(a->areaBaseName);
        ASSERT_FALSE(a->startPoints.empty());
        std::vector<Vector3> origins;
        if (!a->IsPipe()) origins.push_back(start);
        for (const auto& link : a->adjacent)
            if (a->IsPipe() && link.value->FurnitureName() == "Staircase") {
                EXPECT_TRUE(Walks(start, link.value->node()->position()))
                    << "to the staircase in " << link.key->areaBaseName;
                origins.push_back(link.value->node()->GetChild(0)->position());
            }
        ASSERT_FALSE(origins.empty());
        for (const Vector3& from : origins)
            for (const Vector2& p : a->startPoints)
                EXPECT_TRUE(Walks(from, a->ToWorld(p))) << p.x << ", " << p.y;
        // Night-start furniture is set down where a walker can get to it.
        for (const Vector3& p : a->specialFurnPoints)
            EXPECT_TRUE(Walks(origins[0], a->node()->position() + p)) << p.x << ", " << p.z;
    }
}

// Walls are closed: every walk from the player's start changes rooms only in a doorway between them.
TEST_F(PlayMapFixture, WalkersChangeRoomsOnlyThroughDoors) {
    const Vector3 start = Root("PlayMap")->FindChild("Player")->position();
    int crossings = 0;
    for (AreaPoint* target : Areas()) {
        if (target->IsPipe()) continue;
        for (const Vector2& sp : target->startPoints) {
            std::vector<Vector3> corners;
            ASSERT_EQ(
                NavigationServer::Current()->CalculatePath(start, target->ToWorld(sp), corners),
                PathStatus::Complete);
            AreaPoint* was = outline::AreaAt(start, Areas());
            for (size_t i = 1; i < corners.size(); ++i) {
                const float len = Vector3::Distance(corners[i - 1], corners[i]);
                for (float d = 0; d <= len; d += 0.2f) {
                    const Vector3 p = Vector3::Lerp(corners[i - 1], corners[i], d / len);
                    AreaPoint* now = outline::AreaAt(p, Areas());
                    if (!now || now == was) continue;
                    ++crossings;
                    Furniture_Base* door = was ? was->ArriveFurn(now) : nullptr;
                    EXPECT_TRUE(door &&
                                Vector3::HorizontalDistance(p, door->node()->position()) < 1.0f)
                        << "from " << (was ? was->areaBaseName : "nowhere") << " into "
                        << now->areaBaseName << " at " << p.x << ", " << p.z;
                    was = now;
                }
            }
        }
    }
    EXPECT_GT(crossings, 100);
}

// One metre before a door to one metre past it is a short straight walk, not a way round.
TEST_F(PlayMapFixture, EveryDoorCanBeWalkedThrough) {
    int doors = 0;
    for (AreaPoint* a : Areas())
        for (Furniture_Door* d : Doors(a)) {
            ++doors;
            const Vector3 p = d->node()->position(), f = d->node()->forward();
            float length = 0;
            EXPECT_TRUE(Walks(p + f, p - f, &length)) << d->node()->Path();
            EXPECT_LT(length, 2.5f) << d->node()->Path();
        }
    EXPECT_GE(doors, 30);
}

// A locked room's barriers close its doors to walkers; unlocking opens them again.
TEST_F(PlayMapFixture, LockedDoorsStopWalkers) {
    AreaPoint* gen = Area("AreaPoint2");
    ASSERT_TRUE(gen->canLockDoor);
    const auto doors = Doors(gen);
    ASSERT_EQ(doors.size(), 1u);
    const Vector3 outside = doors[0]->node()->position() - doors[0]->node()->forward() * 1.5f;
    const Vector3 inside = gen->ToWorld(gen->startPoints[0]);
    ASSERT_TRUE(Walks(outside, inside));
    gen->SetInLockDoor(true);
    Frames(1);
    EXPECT_FALSE(Walks(outside, inside));
    gen->SetInLockDoor(false);
    Frames(1);
    EXPECT_TRUE(Walks(outside, inside));
}
