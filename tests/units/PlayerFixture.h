#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "campaign/OutpostManager.h"
#include "engine/audio/AudioServer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/math/Vector3.h"
#include "framework/Seam.h"
#include "furniture/Furniture_Base.h"
#include "furniture/Prop_Base.h"
#include "map/AudioManaqer.h"
#include "map/BattleManager.h"
#include "tests/framework/SaveFolder.h"
#include "ui/PlayWnd.h"
#include "units/FurnitureOutline.h"
#include "units/HeldProp.h"
#include "units/HuntControl.h"
#include "units/PlayerController.h"
#include "units/PlayerHud.h"
#include "units/RescueRecord.h"
#include "units/StudentController.h"

// The night controller of the fixture map: a hunt makes the first hunter the hunter.
class HuntingBattleManager : public BattleManager {
public:
    int hunts = 0;
    void StartHunter(bool) override {
        ++hunts;
        if (!Hunters.empty()) hunter = Hunters.front();
    }
};

// A campaign whose rescued students a test names.
class TestCampaign : public OutpostManager {
public:
    std::vector<std::string> rescued;
    bool AlreadyRescue(const std::string& name, bool) const override {
        for (const auto& r : rescued)
            if (r == name) return true;
        return false;
    }
};

// A play screen that records what the player shows on it.
class HudPlayWnd : public PlayWnd {
public:
    bool inShift = false;
    int shiftResets = 0;
    float shownSan = -1;
    Furniture_Base* buttonFurn = nullptr;
    StudentController* buttonStu = nullptr;
    // A window wakes in its first Init, even on a node still hidden.
    void FirstInitWnd() override {
        PlayWnd::FirstInitWnd();
        Seam<PlayerHud>::Serve(this);
    }
    bool InShift() const override { return inShift; }
    void SetShift(bool v) override {
        inShift = v;
        shiftResets += !v;
    }
    void SetSan(float v) override { shownSan = v; }
    void ShowButton(Furniture_Base* f, bool) override { buttonFurn = f, buttonStu = nullptr; }
    void ShowButton(StudentController* s, bool) override { buttonStu = s, buttonFurn = nullptr; }
    void HideButton() override { buttonFurn = nullptr, buttonStu = nullptr; }
};

// A student that wants one item by name.
class FakeStudent : public StudentController {
public:
    // Her grades and lists, which a test may change.
    std::shared_ptr<UnitAttrData_SO> attr = std::make_shared<UnitAttrData_SO>();
    FakeStudent() {
        attribute = std::make_shared<UnitData_SO>();
        attribute->AttrCfg = attr;
    }
    std::string wants;
    bool outlined = false;
    bool IsRelate(const Prop_Base* p) const override { return p && p->propName == wants; }
    bool Outline(bool s) override { return outlined = s; }
    std::shared_ptr<const engine::AudioClip> PlayAudio(UnitAudioState, float, bool, bool) override {
        return nullptr;
    }
    void LoginFrame() override {}
    void Second() override {}

protected:
    std::string SoundGroup() const override { return "Sound"; }
};

// Furniture that counts its highlight changes.
class OutlinedFurniture : public Furniture_Base {
public:
    int outlineCalls = 0;
    bool shown = false;
    int looks = 0;
    bool Outline(NightUnit*, bool s) override {
        ++outlineCalls;
        return shown = s;
    }
    void Look(NightUnit*) override { ++looks; }
};

// An item with its own hold pose; `usedUp` makes the pick-up consume it.
class HandItem : public Prop_Base {
public:
    bool usedUp = false;
    int deaths = 0;
    engine::Vector3 HoldAngle() const override { return {0, 90, 0}; }
    engine::Vector3 HoldVector() const override { return {0.1f, 0.2f, 0.3f}; }
    float HoldScale() const override { return 2; }
    bool Handle(UnitController*, bool isPickUp) override { return isPickUp && usedUp; }
    void Dead() override {
        ++deaths;
        engine::Object::Destroy(node());
    }
};

// A case's description as a test name: letters and digits, the rest underscores.
inline std::string CaseName(const std::string& what) {
    std::string name = what;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

// A night on the fixture map: a room at the origin, a pipe at x 10, the game's services, the
// player from its template facing +z, and every sound the player makes available as a clip.
class PlayerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void Frames(int n, float dt = 1.0f / 60);
    // The player placed at a point, started.
    PlayerController* MakePlayer(engine::Vector3 at);
    FakeStudent* MakeStudent(engine::Vector3 at, const std::string& wants = "");
    OutlinedFurniture* MakeFurniture(engine::Vector3 at, bool autoOperate = false);
    engine::Node* MakeWall(engine::Vector3 at, float yaw, engine::Vector3 size);
    HandItem* MakeItem(const std::string& name);
    void Rescue(const std::string& name) { campaign->rescued.push_back(name); }
    // The name of the clip playing on a source, "" when silent.
    static std::string Playing(const engine::AudioSource* src);
    // Clip names playing anywhere in the effect pool.
    static bool PoolPlays(const std::string& name);

    // Waves as they start (their first announcement), recorded from "Wave_Stu".
    std::vector<AudioManaqer::WaveInfo> waves;
    HuntingBattleManager* battle = nullptr;
    TestCampaign* campaign = nullptr;
    HudPlayWnd* screen = nullptr;
    PlayerController* player = nullptr;
    engine::AudioServer audio;  // fresh for each test
    std::unique_ptr<SaveFolder> save;
};
