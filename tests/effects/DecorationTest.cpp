// The decorative behaviours through the frame loop, headless: built from JSON as scenes author
// them, so the field names are checked too.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <set>

#include "effects/FPSDisplay.h"
#include "effects/HaloController.h"
#include "effects/QuorvelMirror.h"
#include "effects/QuorvelMirrorPlane.h"
#include "effects/ShowStudentManager.h"
#include "engine/core/Json.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderServer.h"
#include "engine/ui/Text.h"
#include "framework/ArchivesData_SO.h"
#include "framework/GameRoot.h"

using namespace engine;

namespace {

// Each test gets a fresh runtime and a render server on the null backend. TearDown resets the
// runtime while the server still exists, since that member goes only with the fixture, and
// restores the time scale because the frame rate test sets it to 0.
class Decoration : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Get().Reset();
        server = std::make_unique<RenderServer>(std::make_unique<NullBackend>());
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        Runtime::Get().Reset();
    }
    Node* Build(const char* text) {
        Json j;
        std::string error;
        EXPECT_TRUE(Json::Parse(text, j, error)) << error;
        Node* n = Template::Build(j, "Decoration.json", nullptr, nullptr, error);
        EXPECT_NE(n, nullptr) << error;
        return n;
    }
    // At the default step 20 frames make one second, so runs of 60, 400 and 1200 frames stand for
    // 3, 20 and 60 seconds.
    static void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) Runtime::Step(dt);
    }
    std::unique_ptr<RenderServer> server;
};

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(Decoration, SpritesFaceTheCameraAndSceneryShowsOneVariant) {
    Node* eye = Node::Create("Eye");
    eye->AddComponent<Camera>();
    // The eye is 5 units from the sprite at the origin, so the factor 0.2 below turns its position
    // into the unit direction (0.6, 0, 0.8).
    eye->SetPosition({3, 0, 4});
    Node* sprite = Build(R"({"name": "Sprite", "components": [{"type": "LookCamera"}]})");
    Frames(1);
    // Its front, the quad's -z side, toward the eye.
    ExpectNear(sprite->rotation() * Vector3::back(), Vector3{3, 0, 4} * 0.2f);

    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        Random::Seed(seed);
        Node* shelf = Build(R"({"name": "Shelf",
            "components": [{"type": "RandomSwitchGo", "list": ["A", "B", "C"]}],
            "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "Frame"}]})");
        // Counted before any frame has run, so the variant must already be chosen while the shelf
        // is being built.
        int shown = 0;
        for (size_t i = 0; i < 3; ++i) shown += shelf->GetChild(i)->activeSelf();
        EXPECT_EQ(shown, 1) << seed;
        EXPECT_TRUE(shelf->GetChild(3)->activeSelf()) << "nodes outside the list stay";
        Frames(1);
        EXPECT_EQ(shelf->GetComponent<Behaviour>(), nullptr) << "it removes itself";
    }
}

TEST_F(Decoration, FrameRateLabelRoundsHalvesToEvenOncePerRealSecond) {
    // A half goes to the even neighbour: 59.5 and 60.5 both give 60, where rounding halves up
    // would turn 60.5 into 61.
    const std::pair<float, const char*> cases[] = {{59.5f, "FPS: 60"},
                                                   {60.5f, "FPS: 60"},
                                                   {61.5f, "FPS: 62"},
                                                   {29.6f, "FPS: 30"},
                                                   {0.4f, "FPS: 0"}};
    for (const auto& [fps, label] : cases) EXPECT_EQ(FPSDisplay::Label(fps), label) << fps;

    Node* counter = Build(R"({"name": "FpsDisplay",
        "components": [{"type": "FPSDisplay", "fpsText": "Label"}],
        "children": [{"name": "Label", "components": [{"type": "Text", "text": "-"}]}]})");
    auto* text = counter->GetChild(0)->GetComponent<ui::Text>();
    Time::SetTimeScale(0);  // paused game: the counter runs on real time
    // Three steps make 0.75 s, so the label keeps its dash; the fourth completes the second with 4
    // frames counted. Steps of 0.25 and 0.125 are exact in binary, so the sums reach 1 without
    // rounding error.
    Frames(3, 0.25f);
    EXPECT_EQ(text->text(), "-");
    Frames(1, 0.25f);
    EXPECT_EQ(text->text(), "FPS: 4");
    Frames(8, 0.125f);
    EXPECT_EQ(text->text(), "FPS: 8");
}

TEST_F(Decoration, HaloTrailsTheHeadTurnsAfterItAndJumpsOnATeleport) {
    // The result lies within half a turn of zero: 190 - 360 = -170 and 540 - 360 = 180. Exactly
    // 180 stays positive.
    for (const auto& [a, signedA] : {std::pair{190.0f, -170.0f},
                                     {-190.0f, 170.0f},
                                     {180.0f, 180.0f},
                                     {540.0f, 180.0f},
                                     {-30.0f, -30.0f}})
        EXPECT_FLOAT_EQ(HaloController::SignedYaw(a), signedA) << a;

    // It lies flat above her head, as the figures wear it.
    Node* head = Build(R"({"name": "Head", "children": [{"name": "Halo", "position": [0, 0.4, 0],
        "rotation": [90, 0, 0], "components": [{"type": "HaloController"}]}]})");
    Node* halo = head->GetChild(0);
    Frames(1);
    // A short step: the halo lags behind, then catches up (within the bob of 0.1).
    head->SetPosition({1, 0, 0});
    // As a child of the head, the halo would be at x 1 at once if it were simply carried along. A
    // value below 0.5 shows it trails in world space.
    Frames(1);
    EXPECT_LT(halo->position().x, 0.5f);
    Frames(60);
    EXPECT_NEAR(halo->position().x, 1, 0.02f);
    EXPECT_NEAR(halo->position().y, 0.4f, 0.11f);

    // She turns: the halo follows her yaw the short way round.
    head->SetEulerAngles({0, 350, 0});
    // A yaw of 350 is -10 when signed, so the halo turns 10 degrees back instead of 350 forward,
    // and its pitch of 90 stays.
    Frames(60);
    EXPECT_LT(Quaternion::Angle(halo->rotation(), Quaternion::Euler(90, -10, 0)), 0.5f);

    // A teleport further than twice its speed: the halo is with her the same frame and stays.
    head->SetPosition({40, 0, 0});
    Frames(1);
    EXPECT_NEAR(halo->position().x, 40, 0.05f);
    // The second frame catches a halo that jumps and is then pulled back toward its old place.
    Frames(1);
    EXPECT_NEAR(halo->position().x, 40, 0.05f);
}

// Where a world point lands on the mirror camera's picture, and whether it is ahead of it.
glm::vec4 Clip(const Camera& cam, Vector3 p) {
    // Returned before the division by w, because a positive w is what shows that the point is
    // ahead; the caller divides to get picture coordinates.
    return cam.projectionMatrix() * cam.worldToCameraMatrix() * glm::vec4(p.x, p.y, p.z, 1);
}

TEST_F(Decoration, MirrorCameraFramesTheGlassExactlyFromAnySideOrAngle) {
    Node* rig = Build(R"({"name": "Mirror", "position": [2, 1, -3], "rotation": [90, 30, 0],
        "children": [
          {"name": "Glass"},
          {"name": "Eye", "components": [{"type": "Camera", "nearClipPlane": 0.3},
            {"type": "QuorvelMirrorPlane", "mirrorPlane": "Glass", "size": [0.6, 0.9]}]}]})");
    Node* glass = rig->GetChild(0);
    Node* eye = rig->GetChild(1);
    auto* cam = eye->GetComponent<Camera>();
    // Given in the glass's own space, where y is the distance from its plane. The last eye, with y
    // at -2, stands behind the glass.
    const Vector3 eyes[] = {{0, 2, 0}, {0.4f, 1.5f, -0.7f}, {-3, 0.5f, 2}, {0.2f, -2, 0.3f}};
    for (const Vector3& local : eyes) {
        SCOPED_TRACE(local.ToString());
        eye->SetPosition(glass->TransformPoint(local));
        Frames(1);
        // The near plane sits 0.01 short of the glass: an eye at y 1.5 gets 1.49, which replaces
        // the 0.3 from the JSON.
        const float d = std::abs(local.y);
        EXPECT_NEAR(cam->nearClipPlane(), d - 0.01f, 1e-3f);
        // Seen from behind the glass is turned over, so its corners swap.
        const bool behind = local.y < 0;
        // The size holds half extents, so corners lie 0.6 and 0.9 either side of the middle. These
        // three must land at the picture's lower left, lower right and upper left.
        const Vector3 pa = {-0.6f, 0, behind ? 0.9f : -0.9f}, pb = {0.6f, 0, behind ? 0.9f : -0.9f},
                      pc = {-0.6f, 0, behind ? -0.9f : 0.9f};
        const std::pair<Vector3, glm::vec2> corners[] = {
            {pa, {-1, -1}}, {pb, {1, -1}}, {pc, {-1, 1}}};
        for (const auto& [corner, ndc] : corners) {
            const glm::vec4 c = Clip(*cam, glass->TransformPoint(corner));
            ASSERT_GT(c.w, 0);
            EXPECT_NEAR(c.x / c.w, ndc.x, 1e-3f);
            EXPECT_NEAR(c.y / c.w, ndc.y, 1e-3f);
            EXPECT_GT(c.z / c.w, -1) << "the glass lies just beyond the near plane";
            // With a distant far plane the depth is about 1 - 2 * near / distance. The closest
            // eye, at 0.5 with near 0.49, gives -0.96, just inside this bound.
            EXPECT_LT(c.z / c.w, -0.95f);
        }
        // The camera is turned toward the middle of the glass.
        const Vector3 toCentre = (glass->position() - eye->position()).normalized();
        // A dot product of 0.99 leaves room for about 8 degrees.
        EXPECT_GT(Vector3::Dot(eye->rotation() * Vector3::forward(), toCentre), 0.99f);
    }
}

TEST_F(Decoration, MirrorCameraStandsWhereTheViewersReflectionWould) {
    Node* player = Node::Create("Player");
    player->AddComponent<Camera>();
    player->SetPosition({1, 1.6f, 2});
    // The Eye has no Camera here, so the player's is the only one in the scene and just the node's
    // placement is tested.
    Node* rig = Build(R"({"name": "Mirror", "position": [0, 1, 0], "rotation": [-90, 0, 0],
        "components": [{"type": "QuorvelMirror", "mirrorPlane": "Glass",
                        "mirrorCamera": "Glass/Eye"}],
        "children": [{"name": "Glass", "children": [{"name": "Eye"}]}]})");
    Frames(1);
    // The glass stands upright facing +z (its local up): the reflection is as far behind it.
    ExpectNear(rig->GetChild(0)->GetChild(0)->position(), {1, 1.6f, -2});
    // A second position shows that the reflection follows the viewer and is not worked out only
    // once.
    player->SetPosition({-0.5f, 1.2f, 4});
    Frames(1);
    ExpectNear(rig->GetChild(0)->GetChild(0)->position(), {-0.5f, 1.2f, -4});
}

TEST_F(Decoration, TheGameMirrorReflectsTheViewer) {
    Resources::SetRoot(WENDRY_DATA_DIR);
    Node* player = Node::Create("Player");
    player->AddComponent<Camera>();
    player->SetPosition({0.2f, 1.6f, 2});
    Node* mirror = Resources::Instantiate("Object/Mirror");
    ASSERT_NE(mirror, nullptr);
    Frames(1);
    // The viewer is 2 - 0.025 = 1.975 in front of the glass, so the reflection stands at z 0.025 -
    // 1.975 = -1.95. Its near plane is then 1.975 + 0.005 = 1.98, beyond the glass, unlike the
    // plane in the framing test, which stops short of it.
    Node* reflection = mirror->FindChild("Reflection");
    // The glass faces +z at z 0.025: the viewer's reflection stands as far behind it.
    ExpectNear(reflection->position(), {0.2f, 1.6f, 0.05f - 2});
    // Its near plane lies just past the glass, so it never films the glass it is shown on.
    EXPECT_NEAR(reflection->GetComponent<Camera>()->nearClipPlane(), 2 - 0.025f + 0.005f, 1e-3f);
}

class TitleStudents : public Decoration {
protected:
    void SetUp() override {
        Decoration::SetUp();
        // Added after the base SetUp, because that resets the runtime.
        Node::Create("GameRoot")->AddComponent<GameRoot>();
    }
    Node* Title() {
        return Build(R"({"name": "Title",
            "components": [{"type": "ShowStudentManager", "normalStudents": "Normal",
              "terrorStudents": "Terror", "points": ["P0", "P1", "P2"], "mainLight": "Sun"}],
            "children": [
              {"name": "Normal", "children": [{"name": "N0"}, {"name": "N1"}, {"name": "N2"},
                                              {"name": "N3"}, {"name": "N4"}]},
              {"name": "Terror", "children": [{"name": "T0"}, {"name": "T1"}, {"name": "T2"},
                                              {"name": "T3"}, {"name": "T4"}]},
              {"name": "P0"}, {"name": "P1"}, {"name": "P2"},
              {"name": "Sun", "components": [{"type": "Light", "lightType": 0}]}]})");
    }
    static bool TwinShown(Node* place) { return place->GetChild(1)->activeSelf(); }
};

TEST_F(TitleStudents, ThreeDifferentStudentsEachWithHerOwnTwin) {
    for (std::uint64_t seed = 1; seed <= 15; ++seed) {
        Random::Seed(seed);
        Node* title = Title();
        Frames(1);
        std::set<char> who;
        // After one frame each place holds a student and, as its second child, her twin. The digit
        // pairs them, N3 with T3, and three different digits in the set mean nobody was picked
        // twice.
        for (int i = 0; i < 3; ++i) {
            Node* place = title->FindChild("P" + std::to_string(i));
            ASSERT_EQ(place->childCount(), 2u);
            const std::string normal = place->GetChild(0)->name(),
                              twin = place->GetChild(1)->name();
            EXPECT_EQ(normal[0], 'N');
            EXPECT_EQ(twin, "T" + normal.substr(1));
            ExpectNear(place->GetChild(1)->position(), place->position());
            who.insert(normal[1]);
        }
        EXPECT_EQ(who.size(), 3u) << seed;
        Object::Destroy(title);
        Frames(1);
    }
}

TEST_F(TitleStudents, OnlyTerrorFlickersAndAGameTypeChangeRestartsTheLightFade) {
    Random::Seed(3);
    // The game root applies the save's game type a second in: make the save agree.
    if (ArchivesData_SO* save = ArchivesData_SO::playArchive())
        save->gameType = static_cast<int>(GameRoot::GameType::Normal);
    GameRoot::SetNowGameType(GameRoot::GameType::Normal);
    Node* title = Title();
    auto* light = title->FindChild("Sun")->GetComponent<Light>();
    Frames(1);
    // The fade's start value of 0.1 gives 0.1 * 0.6 + 0.01 = 0.07; fully risen it would give the
    // 0.61 checked after 20 seconds.
    EXPECT_NEAR(light->intensity(), 0.1f * 0.6f + 0.01f, 1e-4f);
    for (int f = 0; f < 400; ++f) {
        Frames(1);
        for (int i = 0; i < 3; ++i)
            ASSERT_FALSE(TwinShown(title->FindChild("P" + std::to_string(i)))) << f;
    }
    EXPECT_NEAR(light->intensity(), 0.61f, 0.04f) << "the fade ends near full";

    GameRoot::SetNowGameType(GameRoot::GameType::Terror);
    auto* manager = title->GetComponent<ShowStudentManager>();
    // Read before another frame runs, so the change of type itself must have put the fade back to
    // its start.
    EXPECT_FLOAT_EQ(manager->startTime, 0.1f);
    Frames(1);
    // Terror subtracts the start value from 1.01 where Normal scales it up, so the same 0.1 gives
    // 0.91 instead of 0.07.
    EXPECT_NEAR(light->intensity(), 1.01f - 0.1f, 1e-4f);
    // Each flicker shows the twin for 0.7 s (14 frames) at a time; over a minute some show.
    int twinFrames = 0, longestRun = 0, run = 0;
    for (int f = 0; f < 1200; ++f) {
        Frames(1);
        const bool shown = TwinShown(title->FindChild("P0"));
        run = shown ? run + 1 : 0;
        twinFrames += shown;
        longestRun = std::max(longestRun, run);
    }
    EXPECT_GT(twinFrames, 0);
    // The limit of 42 frames, or 2.1 s, leaves room for three flickers that follow each other
    // without a gap.
    EXPECT_LE(longestRun, 14 * 3) << "a twin never stays for good";
}

}  // namespace
