/*
 * Checks the room cameras as the player meets them: switching between them, their panning, the
 * noise on the monitor and the lights of the map. The night is started in the set-up because
 * panning and flickering need running time. Index 0 is the player's own view and the higher
 * indices tested here are room cameras. A switch does more than change the picture, since it also
 * sets the noise and lets a carried student wreck the camera of the room shown.
 */
#include <cmath>

#include "furniture/Furniture_Camera.h"
#include "map/MapRoot.h"
#include "map/NamedMaterial.h"
#include "tests/map/NightFixture.h"
#include "units/PlayerController.h"
#include "units/StudentController.h"

class CameraTest : public NightFixture {
protected:
    void SetUp() override {
        NightFixture::SetUp();
        LoadMap();
        StartNight();
        // Taken after LoadMap, which brings in the map this points to.
        map = MapRoot::Instance();
    }
    Furniture_Camera* Cam(int i) { return map->cameras[i].Get(); }
    float Yaw(int i) { return Cam(i)->camera->node()->eulerAngles().y; }
    MapRoot* map = nullptr;
};

TEST_F(CameraTest, SwitchingSetsTheMonitorNoise) {
    struct Case {
        GameRoot::GameType mode;
        bool wrecked;
        bool flashing;
        float noise;
    };
    // The strongest cause wins: a wrecked camera gives 1.5 even during a flash, a flash gives 1,
    // and otherwise the mode decides, 0.1 in Terror and 0 in Normal.
    const Case cases[] = {
        {GameRoot::GameType::Terror, false, false, 0.1f},
        {GameRoot::GameType::Normal, false, false, 0},
        {GameRoot::GameType::Normal, true, false, 1.5f},
        {GameRoot::GameType::Normal, false, true, 1},
        {GameRoot::GameType::Terror, true, true, 1.5f},
    };
    for (const Case& c : cases) {
        GameRoot::SetNowGameType(c.mode);
        // For a camera, inOperate means that it is wrecked.
        Cam(2)->inOperate = c.wrecked;
        Area("AreaPoint2")->inFlash = c.flashing ? 1 : 0;
        // Camera 2 is already on show from the second case on, so a switch to the same camera must
        // work out the noise again.
        map->ToCamera(2);
        EXPECT_FLOAT_EQ(NamedMaterial::MonitorNoise(), c.noise) << c.wrecked << c.flashing;
    }
}

TEST_F(CameraTest, ShownCameraAndArea) {
    // Before the first switch the player's own view is shown, and it belongs to no area.
    EXPECT_EQ(MapRoot::NowArea(), nullptr);
    EXPECT_EQ(MapRoot::PlayerCamera(), MapRoot::NowCamera());
    map->ToCamera(2);
    EXPECT_EQ(MapRoot::NowArea(), Area("AreaPoint2"));
    EXPECT_EQ(map->lastCamera, 2);
    EXPECT_EQ(Sent("ToCamera"), 1);
    EXPECT_TRUE(Cam(2)->camera->node()->activeSelf());
    // Back to the player's view: no announcement, the tablet remembers camera 2.
    map->ToCamera(0);
    EXPECT_EQ(MapRoot::NowArea(), nullptr);
    EXPECT_EQ(map->lastCamera, 2);
    EXPECT_EQ(Sent("ToCamera"), 1);
    EXPECT_FALSE(Cam(2)->camera->node()->activeSelf());
    EXPECT_EQ(MapRoot::AreaToIndex(Area("AreaPoint1")), 1);
    // AreaPoint3 has no camera, which is answered with -1 because 0 is the player's view.
    EXPECT_EQ(MapRoot::AreaToIndex(Area("AreaPoint3")), -1);
}

TEST_F(CameraTest, ALockedCameraStaysStill) {
    map->ToCamera(1);
    Cam(1)->LockCamera = true;
    const float yaw = Yaw(1);
    Seconds(5);
    EXPECT_FLOAT_EQ(Yaw(1), yaw);
    Cam(1)->LockCamera = false;
    Seconds(1);
    EXPECT_NE(Yaw(1), yaw);
}

// Sweeps stay within about 25 degrees either side of the start, including across north.
TEST_F(CameraTest, PanningSweepsBothWaysAroundItsStart) {
    // Starts at 350 and 10 make the sweep cross from 359 to 0, where comparing raw angles would
    // fail.
    for (float start : {90.0f, 350.0f, 10.0f}) {
        SCOPED_TRACE(start);
        engine::Node* n = Cam(2)->camera->node();
        engine::Vector3 e = n->eulerAngles();
        n->SetEulerAngles({e.x, start, e.z});
        // Called after the turn so that the sweep is centred on the new yaw.
        map->InitCamera();
        map->ToCamera(2);
        float lo = 0, hi = 0;
        for (int f = 0; f < 60 * 60; ++f) {
            Frames(1);
            // Wraps the difference into -180 to 180. From a start of 350, a yaw of 5 gives -345 +
            // 540 = 195, less 180 is 15 degrees to the right.
            float d = std::fmod(Yaw(2) - start + 540.0f, 360.0f) - 180.0f;
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        // The camera must pass 15 degrees on both sides, which rules out a one-way sweep, and stay
        // under 32, which leaves some room beyond 25.
        EXPECT_LT(lo, -15);
        EXPECT_GT(hi, 15);
        EXPECT_GT(lo, -32);
        EXPECT_LT(hi, 32);
        map->ToCamera(0);
    }
}

TEST_F(CameraTest, FlickeringLightsStartOffAndFlicker) {
    engine::Light* flicker = map->lights[0].Get();
    EXPECT_FALSE(flicker->node()->activeSelf());
    bool dark = false, lit = false;
    for (int i = 0; i < 200; ++i) {
        // Two hundred looks over a minute of play give the random flicker time to show both
        // states.
        Seconds(0.3f);
        const float v = flicker->intensity();
        EXPECT_TRUE(v == 0 || (v >= 0.6f && v <= 1)) << v;
        dark = dark || v == 0;
        lit = lit || v > 0;
    }
    EXPECT_TRUE(dark && lit);
    // Main light from the settings: vLight + 0.01, with 0.025 more in Normal mode.
    GameRoot::SetNowGameType(GameRoot::GameType::Normal);
    // The mode is set first because the intensity is worked out from it in this call.
    map->SetLightIntensity();
    ASSERT_NE(ArchivesData_SO::playArchive(), nullptr);
    EXPECT_FLOAT_EQ(map->mainLight->intensity(),
                    ArchivesData_SO::playArchive()->vLight + 0.025f + 0.01f);
}

// A student as the camera and the area lookups see her.
class CarriedStudent : public StudentController {
public:
    bool IsRelate(const Prop_Base*) const override { return false; }
    bool Outline(bool) override { return false; }
    std::shared_ptr<const engine::AudioClip> PlayAudio(UnitAudioState, float, bool, bool) override {
        return nullptr;
    }
    void LoginFrame() override {}
    void Second() override {}
    std::string SoundGroup() const override { return "StudentSound"; }
};

TEST_F(CameraTest, AStudentCarriedIntoTheShownRoomWrecksItsCamera) {
    engine::Node* body = engine::Node::Create("Player");
    body->SetPosition({1, 0, 1});  // in AreaPoint1
    engine::Node* back = engine::Node::Create("Back", body);
    auto* player = body->AddComponent<PlayerController>();
    player->backRoot.node = engine::Handle<engine::Node>(back);
    auto* stu = engine::Node::Create("Student", back)->AddComponent<CarriedStudent>();
    stu->pickCD = 0;
    // With her own node outside every area, the right answer can come only from the player who
    // carries her. The area passed as her last one must not be returned either.
    stu->node()->SetLocalPosition({100, 0, 100});  // outside every area
    BattleManager::Player = NightUnitRef(player);

    // Her area is the player's, wherever her own node is.
    EXPECT_EQ(BattleManager::UpdateArea(stu, Area("AreaPoint3")), Area("AreaPoint1"));
    map->ToCamera(2);  // another room: nothing happens
    EXPECT_FALSE(Cam(2)->inOperate);
    map->ToCamera(1);
    EXPECT_TRUE(Cam(1)->inOperate);
}
