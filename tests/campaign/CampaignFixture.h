#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "campaign/EndingCaption.h"
#include "campaign/NightLauncher.h"
#include "campaign/OutpostManager.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderServer.h"
#include "framework/ArchivesData_SO.h"
#include "framework/GameRoot.h"
#include "tests/framework/RootFixture.h"
#include "ui/PlayWnd.h"
#include "units/StudentController.h"

// Stands in for the caption window: remembers which captions were asked for.
class CaptionsShown : public EndingCaption {
public:
    std::vector<CaptionEnum> shown;
    void Creat(CaptionEnum type) override { shown.push_back(type); }
};

// A student as the record sees her: an identifier and her flags.
class RecordStudent : public StudentController {
public:
    bool IsRelate(const Prop_Base*) const override { return false; }
    bool Outline(bool s) override { return s; }
    std::shared_ptr<const engine::AudioClip> PlayAudio(UnitAudioState, float, bool, bool) override {
        return nullptr;
    }
    void LoginFrame() override {}
    void Second() override {}

protected:
    std::string SoundGroup() const override { return "Sound"; }
};

// The run-wide services on the game's own data and the authored building, with a fresh record.
class CampaignFixture : public RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        render = std::make_unique<engine::RenderServer>(std::make_unique<engine::NullBackend>());
        NightLauncher::EnsureServices();
        engine::Runtime::Step(0);
        EndingCaption::Serve(&captions);
        OutpostManager::nowNightStudents.clear();
        OutpostManager::nowNightReminiscStudents.clear();
        OutpostManager::reminiscRescueStudent.clear();
        OutpostManager::reminiscDieStudent.clear();
    }
    void TearDown() override {
        EndingCaption::Withdraw(&captions);
        RootFixture::TearDown();
        render.reset();
    }
    static ArchivesData_SO& Arch() { return *ArchivesData_SO::playArchive(); }
    static void Frames(int n) { RootFixture::Frames(n, 1.0f / 60); }
    static void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    // Frames until the night's screen is open, as the map load and the night start take.
    static bool NightRunning() {
        for (int i = 0; i < 10 && !(PlayWnd::State() && PlayWnd::Instance()->realTime > 0); ++i)
            Frames(1);
        return PlayWnd::State() && GameRoot::GameState() == GameRoot::WindowState::Game;
    }
    // The archive as the save file holds it.
    static std::shared_ptr<ArchivesData_SO> Saved() { return ArchivesData_SO::Load(); }
    static std::string ActiveScene() { return engine::SceneManager::Get().ActiveScene()->name(); }
    // A student of the night, as the record knows her.
    RecordStudent* Student(const std::string& id, bool boss = false) {
        auto* s = engine::Node::Create(id)->AddComponent<RecordStudent>();
        auto attr = std::make_shared<UnitAttrData_SO>();
        if (boss) attr->flags.push_back(StuFlagEnum::Boss);
        s->attribute = std::make_shared<UnitData_SO>();
        s->attribute->Identifier = id;
        s->attribute->AttrCfg = attr;
        return s;
    }

    std::unique_ptr<engine::RenderServer> render;
    CaptionsShown captions;
};
