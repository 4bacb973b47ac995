/*
 * Checks a single area: its outline, its start and entry points, its neighbours, its doors and its
 * flashes. The map is loaded anew for every test, so tests may rewrite an area's outline or clear
 * its points without putting them back. Most results can be read straight after the call. The
 * flash test also needs a running night and a shown camera, because the flash is seen through the
 * monitor's noise and ends with time.
 */
#include "furniture/Furniture_Door.h"
#include "map/AudioManaqer.h"
#include "map/MapRoot.h"
#include "map/NamedMaterial.h"
#include "tests/map/NightFixture.h"

using engine::Vector2;
using engine::Vector3;

class AreaPointTest : public NightFixture {
protected:
    void SetUp() override {
        NightFixture::SetUp();
        LoadMap();
    }
};

TEST_F(AreaPointTest, InitNamesNodesAndCollectsSearchableFurniture) {
    AreaPoint* a2 = Area("AreaPoint2");
    ASSERT_NE(a2, nullptr);
    // The node's name is the area's base name joined to its title.
    EXPECT_EQ(a2->node()->name(), "AreaPoint2 - 发电机房");
    // Doors, the staircase and the camera carry StudentIgnore; the generator does not.
    ASSERT_EQ(a2->checkPoint.size(), 1u);
    // Checkpoints are the furniture worth searching, and each one has to point back to its area.
    EXPECT_EQ(a2->checkPoint[0]->FurnitureName(), "Generator");
    EXPECT_EQ(a2->checkPoint[0]->area.Get(), a2);
    EXPECT_EQ(a2->alreadyStartPoints.size(), 2u);
}

TEST_F(AreaPointTest, InAreaOnOutlines) {
    AreaPoint* a1 = Area("AreaPoint1");  // square of half size 5 at the origin
    struct Case {
        std::vector<Vector2> outline;
        Vector3 p;
        bool inside;
    };
    const std::vector<Vector2> diamond{{0, -5}, {5, 0}, {0, 5}, {-5, 0}};
    // An outline's second coordinate is the world's z: (-4.9, 0, 5.1) is outside because 5.1 lies
    // past the edge at z 5.
    const std::vector<Vector2> square{{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    const Case cases[] = {
        {square, {0, 0, 0}, true},
        {square, {0, 100, 0}, true},  // height plays no part
        {square, {6, 0, 0}, false},
        {square, {4.9f, 0, 4.9f}, true},
        {square, {-4.9f, 0, 5.1f}, false},
        // level with the left and right vertices: each vertex counts for one edge only
        {diamond, {0, 0, 0}, true},
        {diamond, {-6, 0, 0}, false},
        {diamond, {6, 0, 0}, false},
        {diamond, {-4, 0, 0}, true},
        {{}, {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        // InArea reads the outline on each call, so swapping the points is enough and nothing has
        // to be initialised again.
        a1->points = c.outline;
        EXPECT_EQ(a1->InArea(c.p), c.inside)
            << c.p.x << "," << c.p.z << " of " << c.outline.size() << " points";
    }
}

TEST_F(AreaPointTest, StartPointsAreTakenUntilReset) {
    AreaPoint* a1 = Area("AreaPoint1");
    const Vector3 p1 = a1->RandomPoint(), p2 = a1->RandomPoint();
    EXPECT_NE(p1, p2);
    // The picks come in random order, so each may be either of the two points.
    for (Vector3 p : {p1, p2}) EXPECT_TRUE(p == Vector3(0, 0, 0) || p == Vector3(2, 0, 2));
    EXPECT_FALSE(a1->HasFreeStartPoint());
    // A used-up area answers zero and does not hand out a point twice.
    EXPECT_EQ(a1->RandomPoint(), Vector3::zero());
    a1->ReSetPoint();
    EXPECT_TRUE(a1->HasFreeStartPoint());
    // (0, 0, 0) is one of this room's start points, so the pick is told from "none" by the count.
    const Vector3 again = a1->RandomPoint();
    EXPECT_TRUE(again == p1 || again == p2);
    // One pick after the reset leaves one of the two points free.
    EXPECT_TRUE(a1->HasFreeStartPoint());
}

TEST_F(AreaPointTest, EntryPoints) {
    AreaPoint* pipe = Area("AreaPoint5");
    // Without start points, the emergency point is what remains to enter by.
    pipe->startPoints.clear();
    // The emergency point exactly, at the pipe's floor.
    EXPECT_EQ(pipe->RandomEntryPoint(), Vector3(11, 2, -1));
    AreaPoint* a3 = Area("AreaPoint3");
    // Entry points are random, hence the twenty draws. Each must lie within 1 in x and in z of
    // (20, 0) or (22, 2).
    for (int i = 0; i < 20; ++i) {
        const Vector3 p = a3->RandomEntryPoint();
        const bool nearA = std::abs(p.x - 20) <= 1 && std::abs(p.z) <= 1;
        const bool nearB = std::abs(p.x - 22) <= 1 && std::abs(p.z - 2) <= 1;
        EXPECT_TRUE(nearA || nearB) << p.x << "," << p.z;
    }
}

TEST_F(AreaPointTest, NeighboursAndPassages) {
    AreaPoint *a1 = Area("AreaPoint1"), *a2 = Area("AreaPoint2"), *a3 = Area("AreaPoint3"),
              *a4 = Area("AreaPoint4");
    EXPECT_EQ(a1->ArriveFurn(a2)->node()->name(), "Door12");
    engine::Log::ClearLines();
    // Asking for the way to an area that is not a neighbour gives null and a log line.
    EXPECT_EQ(a1->ArriveFurn(a3), nullptr);
    EXPECT_TRUE(engine::Log::Contains("的通行物体"));
    EXPECT_TRUE(a2->IsAdjacent(a3));
    EXPECT_FALSE(a1->IsAdjacent(a3));
    // An area without neighbours has none to offer.
    EXPECT_EQ(a4->RandomAdjacent(), nullptr);
    EXPECT_EQ(a1->RandomAdjacent(), a2);
    // The filter narrows the random choice to one neighbour, which makes the result certain.
    EXPECT_EQ(a2->RandomAdjacentArea([&](const AreaPoint* a) { return a == a3; }), a3);
    // No entry lacks its passage furniture, so this filter rejects them all and the answer is
    // null.
    EXPECT_EQ(
        a2->RandomAdjacent([](const AreaPoint::AdjacentEntry& e) { return e.value == nullptr; }),
        nullptr);
    EXPECT_TRUE(a2->Contain(a2->checkPoint[0].Get()));
    EXPECT_FALSE(a1->Contain(a2->checkPoint[0].Get()));
}

TEST_F(AreaPointTest, LockingARoomLocksOnlyDoorsWithABarrier) {
    AreaPoint *a1 = Area("AreaPoint1"), *a2 = Area("AreaPoint2");
    auto* door12 = a1->ArriveFurn(a2);
    auto* door23 = dynamic_cast<Furniture_Door*>(a2->ArriveFurn(Area("AreaPoint3")));
    // Door12 joins the two rooms and is reached by both calls. Its relatedTrans is the barrier
    // that appears; door23 does not lock and can still be used.
    a1->SetInLockDoor(true);
    a2->SetInLockDoor(true);
    EXPECT_TRUE(a1->InLockDoor());
    EXPECT_TRUE(dynamic_cast<Furniture_Door*>(door12)->LockDoor());
    EXPECT_TRUE(door12->relatedTrans->activeSelf());
    EXPECT_FALSE(door12->CanOperate(nullptr));
    EXPECT_FALSE(door23->LockDoor());
    EXPECT_TRUE(door23->CanOperate(nullptr));
    // One short wave per door of each locked room.
    EXPECT_EQ(Sent("Wave_Stu"), 2);
    // Releasing one room lowers the shared door's barrier even though the other room was not
    // released.
    a1->SetInLockDoor(false);
    EXPECT_FALSE(door12->relatedTrans->activeSelf());
}

TEST_F(AreaPointTest, OverlappingFlashesKeepTheNoiseUpUntilTheLastEnds) {
    StartNight();
    // The noise belongs to the monitor, so the flashing room must be the one on show.
    MapRoot::Instance()->ToCamera(1);  // AreaPoint1's camera
    AreaPoint* a1 = Area("AreaPoint1");
    a1->SetFlash(2);
    a1->SetFlash(5);
    EXPECT_FLOAT_EQ(NamedMaterial::MonitorNoise(), 1);
    Seconds(3);
    // inFlash counts running flashes. After 3 seconds the one of 2 has ended and the one of 5
    // still holds the noise at 1; at 5.1 seconds both are over.
    EXPECT_EQ(a1->inFlash, 1);
    EXPECT_FLOAT_EQ(NamedMaterial::MonitorNoise(), 1);
    Seconds(2.1f);
    EXPECT_EQ(a1->inFlash, 0);
    EXPECT_FLOAT_EQ(NamedMaterial::MonitorNoise(), 0.1f);
    // No camera, no noise.
    Area("AreaPoint3")->SetFlash(1);
    EXPECT_EQ(Area("AreaPoint3")->inFlash, 0);
}
