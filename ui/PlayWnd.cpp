#include "ui/PlayWnd.h"

#include <algorithm>
#include <cmath>

#include "campaign/EndingCaption.h"
#include "campaign/OutpostManager.h"
#include "effects/FogVolme.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "framework/ArchivesData_SO.h"
#include "framework/EventManager.h"
#include "framework/GameRoot.h"
#include "map/AudioManaqer.h"
#include "map/BattleManager.h"
#include "map/MapRoot.h"
#include "map/NamedMaterial.h"
#include "ui/CaptionEnum.h"
#include "ui/WndManager.h"
#include "units/PlayerController.h"

namespace {
const bool kRegistered = engine::TypeRegistry::Component<PlayWnd>("PlayWnd")
                             .Field("usageBaseSpeed", &PlayWnd::usageBaseSpeed)
                             .Done();

// The game root's fog: it survives the night, so each night darkens it further.
FogVolme* GlobalFog() {
    engine::Scene* keep = engine::SceneManager::Get().Persistent();
    for (engine::Node* root : keep ? keep->RootNodes() : std::vector<engine::Node*>{})
        if (auto* fog = root->GetComponentInChildren<FogVolme>()) return fog;
    return nullptr;
}

void AddFog(float value) {
    if (FogVolme* fog = GlobalFog()) fog->AddIntensity(value);
}
}  // namespace

int PlayWnd::StartTime() {
    const OutpostData_SO* d = OutpostManager::UseData();
    return d ? d->startTime : 12;
}

int PlayWnd::Difficulty() {
    ArchivesData_SO* a = ArchivesData_SO::playArchive();
    return a ? a->difficulty : 0;
}

int PlayWnd::Hour24() {
    PlayWnd* w = Instance();
    return StartTime() + static_cast<int>(std::floor((w ? w->time : 0) / 60));
}

int PlayWnd::Hour() { return ((Hour24() - 1) % 12 + 12) % 12 + 1; }

int PlayWnd::Min() {
    PlayWnd* w = Instance();
    return static_cast<int>(std::floor(std::fmod(w ? w->time : 0, 60.0)));
}

double PlayWnd::RealTime() {
    PlayWnd* w = Instance();
    return w ? w->realTime : 0;
}

float PlayWnd::RemainPowerNow() {
    PlayWnd* w = Instance();
    return w ? w->RemainPower : 0;
}

std::string PlayWnd::ClockText() {
    return std::to_string(Hour()) + (Hour24() > 12 ? "  AM" : "  PM");
}

void PlayWnd::RenovateUsage(int value) {
    PlayWnd* w = Instance();
    if (!w) return;
    w->usageNow += static_cast<float>(value);
    w->UsageText = std::to_string(static_cast<int>(w->usageNow));
    w->UsageImage = std::max(w->usageNow, 0.0f) * 0.1f;
}

void PlayWnd::CostPower(int value, const std::string& spr) {
    PlayWnd* w = Instance();
    if (!w) return;
    const float a = w->RemainPower;
    if (value > 0 && a <= 0) return;
    if (value < 0 && a <= 0) EventManager::Trigger("Blackin");
    const int b = static_cast<int>(std::min(a, static_cast<float>(value)));
    w->RemainPower = a - static_cast<float>(b);
    w->RemainText = std::to_string(static_cast<int>(w->RemainPower));
    if (b >= 100 || b < 0) {
        w->RemainCostImage = spr;
        w->RemainCostText = b < 0 ? "+" + std::to_string(-b) : std::to_string(-b);
        ++w->costShown;
    }
    if (w->RemainPower <= 0) {
        // The store stays dark for the rest of the night, even when power is added back.
        w->drainActive_ = false;
        EventManager::Trigger("Blackout");
    }
}

void PlayWnd::JumpToEnd() {
    if (PlayWnd* w = Instance()) w->time = EndTime;
}

void PlayWnd::RefreshClock() { TimeNumText = ClockText(); }

void PlayWnd::InitWnd() {
    const OutpostData_SO* d = OutpostManager::UseData();
    const int start = StartTime();
    RemainPower = static_cast<float>(std::max(d ? d->startPower : 24000, 100));
    RemainText = std::to_string(static_cast<int>(RemainPower));
    drainActive_ = true;
    drainIn_ = 1;
    usageNow = 2;
    RenovateUsage(0);
    lastHour = start;
    time = 0;
    realTime = 0;
    EndTime = 1080.0f - static_cast<float>(start) * 60 - (Difficulty() < 3 ? 1.0f : 0.2f);
    alreadyEnd = false;
    nightEnd = NightEnd::None;
    RemainCostText.clear();
    RemainCostImage.clear();
    costShown = 0;
    RefreshClock();
    NightNumText = "Night " + std::to_string(d ? d->day : 0);
    AudioManaqer::Stop();
    TypeText = d ? EnumText<OutpostType>::Label(d->type) : "";
}

void PlayWnd::UnInitWnd() {
    time = 0;
    realTime = 0;
    alreadyEnd = false;
    drainActive_ = false;
}

void PlayWnd::BaseDrain() {
    if (usageNow > 0) CostPower(10);
    if (!drainActive_) return;
    float interval = 1 / usageBaseSpeed;
    if (usageNow > 0) interval /= usageNow;
    if (Difficulty() >= 3) interval /= 0.15f;
    drainIn_ += interval;
}

void PlayWnd::Update() {
    const float dt = engine::Time::deltaTime();
    const int h = Hour24();
    realTime += dt;
    time += static_cast<double>(dt) / TimeScale * (Difficulty() >= 3 ? 0.2 : 1.0);
    if (time > 59 && h != lastHour) {
        lastHour = h;
        RefreshClock();
        // A night starting at 6 AM or later has no hours to spread the fog over.
        if (const int hours = 18 - StartTime(); hours > 0)
            AddFog(-0.3f / static_cast<float>(hours));
        if (h >= 18 && !alreadyEnd) Win();
    }
    if (drainActive_) {
        drainIn_ -= dt;
        // A long frame owes every drain it slept through.
        while (drainActive_ && drainIn_ <= 0) BaseDrain();
    }
}

void PlayWnd::Win() {
    PlayWnd* w = Instance();
    if (!w) return;
    alreadyEnd = true;
    nightEnd = NightEnd::Win;
    if (BattleManager* bm = BattleManager::Instance()) bm->CloseElecApp();
    GameRoot::SetGameState(GameRoot::WindowState::Transition);
    AudioManaqer::StopMusic(5);
    PlayerController::PlaySound("6AMChime");
    auto* player = dynamic_cast<PlayerController*>(BattleManager::Player.Get());
    float d = 0;
    if (player) {
        player->sanMax = 100;
        d = (100 - player->San()) * 0.01f;
    }
    // Dawn: the light and the sky brighten, the fog thins and the player's sanity refills over ten seconds.
    engine::Handle<PlayerController> who(player);
    GameRoot::CreateTimer(
        [who, d](int n) {
            if (MapRoot* mr = MapRoot::Instance())
                if (engine::Light* l = mr->mainLight.Get())
                    l->SetIntensity(l->intensity() + 0.002f);
            NamedMaterial::SetSkyExposure(1.3f + n * 0.04f);
            AddFog(-0.005f);
            if (PlayerController* p = who.Get()) p->SetSan(p->San() + d);
        },
        0.1f, 100);
    GameRoot::CreateTimer([] { PlayerController::PlaySound("Hail"); }, 6);
    engine::Log::Warning("胜利");
    GameRoot::CreateTimer(
        [] {
            if (PlayWnd* pw = Instance()) pw->CampaignStep();
        },
        11);
}

void PlayWnd::CampaignStep() {
    const OutpostData_SO* d = OutpostManager::UseData();
    const int day = d ? d->day : 0;
    ArchivesData_SO* arch = ArchivesData_SO::playArchive();
    engine::Log::Warning("当前夜晚" + std::to_string(day));
    if (!OutpostManager::isreminisc && arch) arch->outpost = std::min(day + 1, 5);
    if (day == 5) {
        if (arch) {
            engine::Log::Warning(std::string("玩家是否已经开启自定义") +
                                 (arch->allowCustom ? "True" : "False"));
            if (!arch->allowCustom) {
                arch->allowCustom = true;
                engine::Log::Warning("切换至普通模式");
                arch->gameType = static_cast<int>(GameRoot::GameType::Normal);
                GameRoot::SetNowGameType(GameRoot::GameType::Normal);
            }
        }
        ToEnd();
    } else if (day == 6) {
        WndManager::Tofront();
    } else {
        OutpostManager::InWin();
        if (OutpostManager::isreminisc)
            WndManager::Tofront();
        else
            WndManager::UnFormalGame();
    }
}

void PlayWnd::ToEnd() {
    const CaptionEnum ending = OutpostManager::InEnd();
    WndManager::Tofront();
    EndingCaption::Show(ending);
}

void PlayWnd::Lose() {
    if (alreadyEnd) return;
    alreadyEnd = true;
    nightEnd = NightEnd::Lose;
    GameRoot::SetGameState(GameRoot::WindowState::Transition);
    GameRoot::CreateTimer([] { WndManager::Tofront(); }, 5);
    OutpostManager::InLose();
}
