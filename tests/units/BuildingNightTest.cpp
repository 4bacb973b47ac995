// Students on the authored building through the real frame loop: the night as the launcher starts
// it, the tablet and its door lock worked by their own buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "campaign/NightLauncher.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderServer.h"
#include "engine/ui/UIScript.h"
#include "engine/ui/UIServer.h"
#include "framework/ArchivesData_SO.h"
#include "framework/EventManager.h"
#include "map/AreaPoint.h"
#include "map/BattleManager.h"
#include "map/MapRoot.h"
#include "tests/framework/SaveFolder.h"
#include "ui/MonitoWnd.h"
#include "ui/PlayWnd.h"
#include "units/PlayerController.h"
#include "units/StudentController.h"

namespace {

class BuildingNight : public ::testing::Test {
protected:
    void TearDown() override { Close(); }

    void Start(std::uint64_t seed) {
        Close();
        save = std::make_unique<SaveFolder>();
        render = std::make_unique<engine::RenderServer>(std::make_unique<engine::NullBackend>());
        engine::Runtime::Get().Reset();
        EventManager::Clear();
        engine::Log::ClearLines();
        engine::Resources::SetRoot(WENDRY_DATA_DIR);
        engine::Random::Seed(seed);
        std::string error;
        ASSERT_TRUE(NightLauncher::Start("Basic:1", error)) << error;
        for (int i = 0; i < 30 && !PlayWnd::State(); ++i) engine::Runtime::Step(kFrame);
        ASSERT_TRUE(PlayWnd::State());
        player = dynamic_cast<PlayerController*>(BattleManager::Player.Get());
        ASSERT_NE(player, nullptr);
        for (const NightUnitRef& r : BattleManager::Instance()->students)
            if (auto* s = dynamic_cast<StudentController*>(r.Get())) students.emplace_back(s);
        ASSERT_FALSE(students.empty());
    }
    void Close() {
        students.clear();
        player = nullptr;
        engine::Runtime::Get().Reset();
        EventManager::Clear();
        render.reset();
        save.reset();
    }
    static void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) engine::Runtime::Step(kFrame);
    }
    static AreaPoint* Area(const std::string& name) {
        for (AreaPoint* a : BattleManager::AreaPoint())
            if (a->areaBaseName == name) return a;
        ADD_FAILURE() << "no area " << name;
        return nullptr;
    }
    engine::Handle<StudentController> Student(const std::string& identifier) const {
        for (const auto& s : students)
            if (s && s->Identifier() == identifier) return s;
        return {};
    }
    static void Click(const std::string& path) {
        std::string error;
        ASSERT_TRUE(engine::ui::UIScript::ClickPath(path, error)) << error;
    }
    // The tablet up on a room's camera, as its minimap buttons choose it.
    static void Watch(AreaPoint* area) {
        PlayWnd::Instance()->EntryMonito(true);
        Seconds(0.6f);
        MapRoot::Instance()->ToCamera(MapRoot::AreaToIndex(area));
        Seconds(0.1f);
    }

    static constexpr float kFrame = 1.0f / 60;
    std::unique_ptr<SaveFolder> save;
    std::unique_ptr<engine::RenderServer> render;
    PlayerController* player = nullptr;
    std::vector<engine::Handle<StudentController>> students;  // a rescued one goes
};

TEST_F(BuildingNight, BrackleRescuedAStareIntoTheWatchedCameraNoLongerDrainsHim) {
    struct Case {
        const char* what;
        bool staring, brackleRescued;
    };
    const Case cases[] = {{"nobody stares", false, false},
                          {"she stares into the camera he watches", true, false},
                          {"she stares, Brackle rescued", true, true}};
    float drain[3] = {};
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        Start(7);
        if (c.brackleRescued) ArchivesData_SO::playArchive()->rescueStudent.push_back("Brackle");
        for (const auto& s : students) s->noThreat = 1 << 30;  // nobody comes for him
        StudentController* s = students.front().Get();
        AreaPoint* gen = Area("AreaPoint2");  // the generator room: a camera, and he is not there
        s->SetPos(gen->RandomEntryPoint());
        s->SetState(UnitState::GRAND);
        Watch(gen);
        if (c.staring) s->LookCamera();
        const float san = player->San();
        Seconds(3);
        EXPECT_EQ(s->inLookCamera, c.staring) << c.what << ": she kept at it while watched";
        drain[i] = san - player->San();
    }
    // 0.14 a tick while she stares; the perk leaves him what he loses anyway.
    EXPECT_GT(drain[1] - drain[0], 0.14f * 20);  // her rest ticks ten times a second
    EXPECT_NEAR(drain[2], drain[0], 1e-3f);
}

TEST_F(BuildingNight, LockedInTheGeneratorRoomHeOutlastsTheBlowsWhileThePowerLasts) {
    int blows = 0;
    // Nights without a rider: a student on his back comes in with him, as her skill says.
    for (std::uint64_t seed : {1, 2, 6}) {
        Start(seed);
        AreaPoint* gen = Area("AreaPoint2");  // one door, to the south corridor
        player->SetPos({52.5f, 0, 11});       // the far corner from it
        Watch(gen);
        Click("MonitoWnd/btnGroup/lockDoor");
        PlayWnd::Instance()->EntryMonito(false);
        Seconds(1);
        ASSERT_TRUE(gen->inLockDoor) << "seed " << seed;
        // Orsine walks (she never slips through walls), strikes once at a locked door, and has
        // seen him run in: she comes after him from the corridor.
        engine::Handle<StudentController> orsine = Student("Orsine");
        ASSERT_TRUE(orsine);
        orsine->SetPos({56, 0, 24.5f});
        orsine->SetStamina(orsine->attribute->physicalMax);
        orsine->noThreat = -1;
        orsine->SetState(UnitState::Chase);
        bool attacked = false;
        float power = PlayWnd::RemainPowerNow();
        // To the outage or the morning, whichever comes first.
        for (int frame = 0; frame < 60 * 600 && !BattleManager::Outage() && !PlayWnd::alreadyEnd;
             ++frame) {
            engine::Runtime::Step(kFrame);
            const float now = PlayWnd::RemainPowerNow();
            blows += power - now >= 600;
            power = now;
            attacked = attacked || (orsine && orsine->State() == UnitState::ATTACK);
            ASSERT_NE(player->State(), UnitState::JUMP)
                << "seed " << seed << ": killed behind a locked door at " << frame / 60 << " s";
            for (const auto& s : students) {
                if (!s) continue;
                ASSERT_NE(s->Area(), gen) << "seed " << seed << ": " << s->Name() << " got in";
            }
        }
        EXPECT_TRUE(attacked) << "seed " << seed << ": she broke at the door";
        // The play screen shows who struck beside the cost.
        const std::string& icon = PlayWnd::Instance()->RemainCostImage;
        EXPECT_NE(engine::ui::UIServer::Get().LoadSprite(icon), nullptr) << "\"" << icon << "\"";
    }
    EXPECT_GE(blows, 3) << "each of her blows cost the night's power";
}

TEST_F(BuildingNight, HisFootstepsBringASearchingStudentFromTheCorridorIntoHisRoom) {
    struct Case {
        const char* what;
        bool running;
    };
    const Case cases[] = {{"he stands still", false}, {"he runs up and down his room", true}};
    for (std::uint64_t seed : {1, 2, 6}) {
        for (const Case& c : cases) {
            Start(seed);
            AreaPoint* room = player->Area();  // the safe room he starts in
            ASSERT_NE(room, nullptr);
            engine::Handle<StudentController> orsine = Student("Orsine");
            ASSERT_TRUE(orsine);
            // Searching the corridor outside his door, rested, and harmless should she see him.
            orsine->SetPos({60, 0, 44.5f});
            orsine->SetStamina(orsine->attribute->physicalMax);
            orsine->noThreat = 1 << 30;
            orsine->SetState(UnitState::PATROL);
            engine::Input::SetKey(engine::Input::KeyFromName("Left Shift"), c.running);
            bool came = false;
            for (int leg = 0; leg < 6 && !came; ++leg) {
                engine::Input::SetStick(engine::Input::Stick::Move,
                                        {0, c.running ? (leg % 2 ? -1.0f : 1.0f) : 0.0f});
                for (int f = 0; f < 72 && !came; ++f) {
                    engine::Runtime::Step(kFrame);
                    came = orsine && (orsine->Area() == room ||
                                      BattleManager::WhereArea(orsine->TargetPoint()) == room);
                }
            }
            engine::Input::SetKey(engine::Input::KeyFromName("Left Shift"), false);
            engine::Input::SetStick(engine::Input::Stick::Move, {0, 0});
            EXPECT_EQ(came, c.running) << "seed " << seed << ": " << c.what;
        }
    }
}

}  // namespace
