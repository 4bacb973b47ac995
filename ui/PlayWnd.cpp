/*
 * Runs one night's screen: the clock, the power store and its drain, the win or loss, the operate
 * prompt, and the raising and lowering of the tablet. InitWnd resets the night's state, after
 * which Update moves the clock and the drain, places the prompt and listens for the tablet key.
 * The usage and power calls look the window up first, and do nothing or return a default when
 * there is none. Empty power raises Blackout and ends the drain, while hour 18 leads to Win and,
 * eleven seconds later, to CampaignStep. The tablet moves in timed steps, with inCut marking a
 * move under way and padUp telling whether it is raised.
 */
#include "ui/PlayWnd.h"

#include <algorithm>
#include <cmath>

#include "campaign/EndingCaption.h"
#include "campaign/OutpostManager.h"
#include "effects/FogVolme.h"
#include "engine/audio/AudioServer.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIServer.h"
#include "framework/ArchivesData_SO.h"
#include "framework/EventManager.h"
#include "framework/GameRoot.h"
#include "framework/InputManager.h"
#include "framework/Seam.h"
#include "framework/Tool.h"
#include "furniture/Furniture_Base.h"
#include "furniture/Prop_Base.h"
#include "map/AudioManaqer.h"
#include "map/BattleManager.h"
#include "map/MapRoot.h"
#include "map/NamedMaterial.h"
#include "touch/AndroidInput.h"
#include "ui/CaptionEnum.h"
#include "ui/WndManager.h"
#include "units/PlayerController.h"
#include "units/RescueRecord.h"
#include "units/StudentController.h"

namespace {
// Namespace constants in one source file are initialized from top to bottom, so the layout struct
// is registered before the component below that has it as its "ui" field. Keep this order.
const bool kLayout = engine::TypeRegistry::Struct<PlayWnd::Layout>("PlayWndLayout")
                         .Field("button", &PlayWnd::Layout::button)
                         .Field("arrow", &PlayWnd::Layout::arrow)
                         .Field("monitoring", &PlayWnd::Layout::monitoring)
                         .Field("sanBg", &PlayWnd::Layout::sanBg)
                         .Field("staminaBar", &PlayWnd::Layout::staminaBar)
                         .Field("lightButton1", &PlayWnd::Layout::lightButton1)
                         .Field("lightButton2", &PlayWnd::Layout::lightButton2)
                         .Field("ShiftButton1", &PlayWnd::Layout::ShiftButton1)
                         .Field("ShiftButton2", &PlayWnd::Layout::ShiftButton2)
                         .Field("OperateButton1", &PlayWnd::Layout::OperateButton1)
                         .Field("OperateButton2", &PlayWnd::Layout::OperateButton2)
                         .Field("oldButtonRoot", &PlayWnd::Layout::oldButtonRoot)
                         .Field("newButtonRoot", &PlayWnd::Layout::newButtonRoot)
                         .Field("input1", &PlayWnd::Layout::input1)
                         .Field("touch", &PlayWnd::Layout::touch)
                         .Field("version", &PlayWnd::Layout::version)
                         .Field("TimeNumText", &PlayWnd::Layout::TimeNumText)
                         .Field("NightNumText", &PlayWnd::Layout::NightNumText)
                         .Field("TypeText", &PlayWnd::Layout::TypeText)
                         .Field("UsageText", &PlayWnd::Layout::UsageText)
                         .Field("UsageImage", &PlayWnd::Layout::UsageImage)
                         .Field("RemainText", &PlayWnd::Layout::RemainText)
                         .Field("RemainCostText", &PlayWnd::Layout::RemainCostText)
                         .Field("RemainCostImage", &PlayWnd::Layout::RemainCostImage)
                         .Field("costAnimator", &PlayWnd::Layout::costAnimator)
                         .Field("powerIcon", &PlayWnd::Layout::powerIcon)
                         .Field("students", &PlayWnd::Layout::students)
                         .Field("hackerImage", &PlayWnd::Layout::hackerImage)
                         .Field("WinOpenText", &PlayWnd::Layout::WinOpenText)
                         .Done();
const bool kRegistered = engine::TypeRegistry::Component<PlayWnd>("PlayWnd")
                             .Field("usageBaseSpeed", &PlayWnd::usageBaseSpeed)
                             .Field("ui", &PlayWnd::ui)
                             .Field("Jump", &PlayWnd::Jump)
                             .Field("lightA", &PlayWnd::lightA)
                             .Field("lightB", &PlayWnd::lightB)
                             .Field("ShiftA", &PlayWnd::ShiftA)
                             .Field("ShiftB", &PlayWnd::ShiftB)
                             .Done();

// The inner rectangle the operate button stays in, inset from the screen's edges.
constexpr float kInsetX = 250, kInsetTop = 150, kInsetBottom = 100;

// Null both when the handle is empty and when the unit in it is not a PlayerController, so callers
// have to test the result.
PlayerController* ThePlayer() {
    return dynamic_cast<PlayerController*>(BattleManager::Player.Get());
}

engine::ui::RectTransform* Rect(const engine::NodeRef& n) {
    return engine::ui::RectTransform::Of(n.get());
}

// The tablet costs no power once Tavrin is rescued.
int PadUsage() { return RescueRecord::Rescued("Tavrin") ? 0 : 1; }

// The game root's fog: it survives the night, so each night darkens it further.
FogVolme* GlobalFog() {
    engine::Scene* keep = engine::SceneManager::Get().Persistent();
    // Without a persistent scene the loop runs over an empty list. The first fog found among the
    // roots wins.
    for (engine::Node* root : keep ? keep->RootNodes() : std::vector<engine::Node*>{})
        if (auto* fog = root->GetComponentInChildren<FogVolme>()) return fog;
    return nullptr;
}

void AddFog(float value) {
    if (FogVolme* fog = GlobalFog()) fog->AddIntensity(value);
}
}  // namespace

// The starting hour on the scale Hour24 uses, where 12 is the hour shown as "12  PM" and 18 is 6
// AM. Without night data it is 12.
int PlayWnd::StartTime() {
    const OutpostData_SO* d = OutpostManager::UseData();
    return d ? d->startTime : 12;
}

// Zero without an archive. From 3 upwards the clock runs at a fifth of its speed, the drain
// payments lie further apart and EndTime sits closer to the end.
int PlayWnd::Difficulty() {
    ArchivesData_SO* a = ArchivesData_SO::playArchive();
    return a ? a->difficulty : 0;
}

// The night's time counts clock minutes, so a start of 12 and a time of 125 give 12 + 2 = 14. The
// count does not wrap at midnight, which lets the end of the night be tested as 18 or more.
int PlayWnd::Hour24() {
    PlayWnd* w = Instance();
    return StartTime() + static_cast<int>(std::floor((w ? w->time : 0) / 60));
}

// Folds the running hour into 1 to 12: 12 stays 12, 13 becomes 1 and 18 becomes 6. The extra + 12
// is for hours below 1, since % keeps the minus sign in C++: 0 gives -1, then 11, then 12.
int PlayWnd::Hour() { return ((Hour24() - 1) % 12 + 12) % 12 + 1; }

int PlayWnd::Min() {
    PlayWnd* w = Instance();
    return static_cast<int>(std::floor(std::fmod(w ? w->time : 0, 60.0)));
}

// Grows by the plain frame time, so unlike the clock it ignores TimeScale and difficulty.
double PlayWnd::RealTime() {
    PlayWnd* w = Instance();
    return w ? w->realTime : 0;
}

// Also zero when there is no window, so zero alone does not prove a blackout.
float PlayWnd::RemainPowerNow() {
    PlayWnd* w = Instance();
    return w ? w->RemainPower : 0;
}

// Hours past 12 on the running scale are after midnight: 11 reads "11  PM", 12 reads "12  PM" and
// 13 reads "1  AM".
std::string PlayWnd::ClockText() {
    return std::to_string(Hour()) + (Hour24() > 12 ? "  AM" : "  PM");
}

// Takes a change, not a new total, so whoever adds usage has to take the same amount off again
// when it stops. Zero just redraws the display.
void PlayWnd::RenovateUsage(int value) {
    PlayWnd* w = Instance();
    if (!w) return;
    w->usageNow += static_cast<float>(value);
    w->ShowUsage();
}

// Ten units make a fill of 1, so a usage of 2 fills a fifth. The bar's value is held at zero or
// above, but the number is shown as it is.
void PlayWnd::ShowUsage() {
    UsageText = std::to_string(static_cast<int>(usageNow));
    UsageImage = std::max(usageNow, 0.0f) * 0.1f;
    Show(ui.UsageText, UsageText);
    WndRootTool::SetFill(ui.UsageImage.get(), UsageImage);
}

void PlayWnd::Show(const engine::NodeRef& label, const std::string& text) {
    WndRootTool::SetText(label.get(), text);
}

// A positive value takes power and a negative one gives it back. Taking from an empty store
// returns early, so such a call does not raise Blackout again; giving to an empty store raises
// Blackin before the amount is added.
void PlayWnd::CostPower(int value, const std::string& spr) {
    PlayWnd* w = Instance();
    if (!w) return;
    const float a = w->RemainPower;
    if (value > 0 && a <= 0) return;
    if (value < 0 && a <= 0) EventManager::Trigger("Blackin");
    // Takes no more than is left: a cost of 100 with 30 remaining takes 30 and lands exactly on
    // zero. A negative value is always the smaller one here and passes through whole.
    const int b = static_cast<int>(std::min(a, static_cast<float>(value)));
    w->RemainPower = a - static_cast<float>(b);
    w->RemainText = std::to_string(static_cast<int>(w->RemainPower));
    Show(w->ui.RemainText, w->RemainText);
    // Only large costs and gains are announced, so BaseDrain's regular 10 passes silently. The
    // test uses the amount really taken, so a cost of 100 cut down to 30 shows nothing either.
    if (b >= 100 || b < 0) {
        w->RemainCostImage = spr;
        // Shown from the store's side: a cost of 250 reads "-250", and a value of -500 reads
        // "+500".
        w->RemainCostText = b < 0 ? "+" + std::to_string(-b) : std::to_string(-b);
        ++w->costShown;
        Show(w->ui.RemainCostText, w->RemainCostText);
        WndRootTool::SetSprite(w->ui.RemainCostImage.get(),
                               spr.empty() ? WndManager::Empty() : spr);
        WndRootTool::PlayAnim(w->ui.costAnimator.get(), "CostPower", 0, 0);
    }
    if (w->RemainPower <= 0) {
        // The store stays dark for the rest of the night, even when power is added back.
        w->drainActive_ = false;
        EventManager::Trigger("Blackout");
    }
}

// Stops just short of 6 AM instead of calling Win, so the night still ends through the hour change
// in Update.
void PlayWnd::JumpToEnd() {
    if (PlayWnd* w = Instance()) w->time = EndTime;
}

void PlayWnd::RefreshClock() {
    TimeNumText = ClockText();
    Show(ui.TimeNumText, TimeNumText);
}

void PlayWnd::InitWnd() {
    const OutpostData_SO* d = OutpostManager::UseData();
    const int start = StartTime();
    // No night starts with less than 100 power, whatever its data says.
    RemainPower = static_cast<float>(std::max(d ? d->startPower : 24000, 100));
    RemainText = std::to_string(static_cast<int>(RemainPower));
    Show(ui.RemainText, RemainText);
    drainActive_ = true;
    // The first payment falls due one second into the night.
    drainIn_ = 1;
    // Assigned outright, which also drops whatever a previous night's devices or tablet had added.
    // That is why padUp can simply be cleared below without handing its usage back.
    usageNow = 2;
    RenovateUsage(0);
    // Has to match the starting hour, or Update could take the start for an hour change.
    lastHour = start;
    time = 0;
    realTime = 0;
    // Clock minutes from the start to just before hour 18 (18 * 60 = 1080). A start of 12 gives
    // 1080 - 720 - 1 = 359, or 359.8 from difficulty 3. The clock runs at a fifth there, so the
    // shorter margin takes equally long to pass.
    EndTime = 1080.0f - static_cast<float>(start) * 60 - (Difficulty() < 3 ? 1.0f : 0.2f);
    alreadyEnd = false;
    nightEnd = NightEnd::None;
    RemainCostText.clear();
    RemainCostImage.clear();
    costShown = 0;
    RefreshClock();
    NightNumText = "Night " + std::to_string(d ? d->day : 0);
    Show(ui.NightNumText, NightNumText);
    AudioManaqer::Stop();
    TypeText = d ? EnumText<OutpostType>::Label(d->type) : "";
    Show(ui.TypeText, TypeText);
    Show(ui.RemainCostText, "");
    WndRootTool::SetActive(ui.monitoring.get(), true);
    WndRootTool::SetColor(ui.monitoring.get(), engine::Color::white());
    WndRootTool::SetActive(ui.lightButton1.get(), true);
    WndRootTool::SetActive(ui.input1.get(), true);
    WndRootTool::SetActive(ui.touch.get(), AndroidInput::TouchShown());
    WndRootTool::SetActive(ui.button.get(), false);
    WndRootTool::SetActive(ui.arrow.get(), false);
    inCut = false;
    padUp = false;
    lastOperateTime = 0;
}

// Leaves nightEnd alone, so the night's result can still be read until the next InitWnd.
void PlayWnd::UnInitWnd() {
    time = 0;
    realTime = 0;
    alreadyEnd = false;
    drainActive_ = false;
    WndRootTool::SetActive(ui.monitoring.get(), false);
}

void PlayWnd::BaseDrain() {
    if (usageNow > 0) CostPower(10);
    // The payment above may have emptied the store, and then no further one is planned.
    if (!drainActive_) return;
    float interval = 1 / usageBaseSpeed;
    if (usageNow > 0) interval /= usageNow;
    if (Difficulty() >= 3) interval /= 0.15f;
    // Added rather than assigned: drainIn_ is zero or below here, and keeping that overrun stops
    // the drain from slipping behind on uneven frames.
    drainIn_ += interval;
}

void PlayWnd::Update() {
    const float dt = engine::Time::deltaTime();
    // Read before the clock moves, so a new hour is acted on in the frame after it is reached.
    const int h = Hour24();
    realTime += dt;
    // One clock minute passes per TimeScale seconds, or per five times that from difficulty 3.
    time += static_cast<double>(dt) / TimeScale * (Difficulty() >= 3 ? 0.2 : 1.0);
    if (time > 59 && h != lastHour) {
        // Remembered first so that the block runs once per hour. Starting at 12, the six changes
        // up to 18 each add -0.05 to the fog, -0.3 in all.
        lastHour = h;
        RefreshClock();
        // A night starting at 6 AM or later has no hours to spread the fog over.
        if (const int hours = 18 - StartTime(); hours > 0)
            AddFog(-0.3f / static_cast<float>(hours));
        // alreadyEnd keeps a night that was lost shortly before 6 AM from being won as well, since
        // the clock runs on after Lose.
        if (h >= 18 && !alreadyEnd) Win();
    }
    if (drainActive_) {
        drainIn_ -= dt;
        // A long frame owes every drain it slept through.
        while (drainActive_ && drainIn_ <= 0) BaseDrain();
    }
    if (PlayerController* p = ThePlayer(); p && p->StaminaMax > 0)
        WndRootTool::SetFill(ui.staminaBar.get(), p->Stamina() / p->StaminaMax);
    // Runs each frame because both the camera and the target can move under the prompt.
    FollowTarget();
    // The same key raises and lowers the tablet; EntryMonito decides by padUp. Presses during a
    // move are dropped.
    if (!inCut && InputManager::FixedKeyDown(InputManager::TabletKey())) EntryMonito(true);
    LastTouch = engine::Input::TouchCount();
}

// Does not test alreadyEnd itself; the caller does. Setting it here at once makes Lose return
// early during the dawn that follows.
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
        // A hundredth of the missing sanity, given back on each of the 100 ticks below: from 40
        // that is 0.6 a tick, 60 in all. sanMax goes up to 100 first to match the target.
        d = (100 - player->San()) * 0.01f;
    }
    // Dawn: the light and the sky brighten, the fog thins and the player's sanity refills over ten seconds.
    engine::Handle<PlayerController> who(player);
    // Player, map and light are looked up again on each tick, as any of them may be gone before
    // the ten seconds are over. In total the light gains 0.2 and the fog changes by -0.5.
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
    // Waits one second longer than the dawn's 100 ticks of 0.1 s. The window is fetched when the
    // timer fires, so nothing happens if it no longer exists.
    GameRoot::CreateTimer(
        [] {
            if (PlayWnd* pw = Instance()) pw->CampaignStep();
        },
        11);
}

// Settles where a won night leads: day 5 to the ending, day 6 to the front, and other days on
// through InWin. Saving comes last, so the file includes what was written to the archive on the
// way.
void PlayWnd::CampaignStep() {
    const OutpostData_SO* d = OutpostManager::UseData();
    const int day = d ? d->day : 0;
    ArchivesData_SO* arch = ArchivesData_SO::playArchive();
    engine::Log::Warning("当前夜晚" + std::to_string(day));
    // Unlocks the next night, with 5 as the ceiling: winning day 2 stores 3, and winning day 5
    // stores 5 again. With isreminisc set, progress stays untouched.
    if (!OutpostManager::isreminisc && arch) arch->outpost = std::min(day + 1, 5);
    if (day == 5) {
        if (arch) {
            engine::Log::Warning(std::string("玩家是否已经开启自定义") +
                                 (arch->allowCustom ? "True" : "False"));
            // Only the first finish of day 5 gets here. The mode is switched both in the archive
            // and in the running game so the two agree; later finishes keep the mode that was
            // chosen.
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
    // The teaching night and the custom night leave the file as it was.
    if (day > 0 && day < 6) ArchivesData_SO::Save(false);
}

void PlayWnd::ToEnd() {
    const CaptionEnum ending = OutpostManager::InEnd();
    WndManager::Tofront();
    EndingCaption::Show(ending);
}

void PlayWnd::Lose() {
    // The first result stands. Setting the flag also stops Update from calling Win during the five
    // seconds before the front screen.
    if (alreadyEnd) return;
    alreadyEnd = true;
    nightEnd = NightEnd::Lose;
    GameRoot::SetGameState(GameRoot::WindowState::Transition);
    GameRoot::CreateTimer([] { WndManager::Tofront(); }, 5);
    OutpostManager::InLose();
}

// ---- the screen's own controls -----------------------------------------------------------------

void PlayWnd::FirstInitWnd() {
    Seam<PlayerHud>::Serve(this);
    Seam<PlayTouchButtons>::Serve(this);
    Show(ui.version, "V " + engine::Application::Version());
    // The prompt hides itself once used and stays hidden until ShowButton puts it up again.
    WndRootTool::SetCilck(ui.button.get(), [this] {
        if (realTime - lastOperateTime < 0.2) return;
        Operate();
        WndRootTool::SetActive(ui.button.get(), false);
        lastOperateTime = static_cast<float>(realTime);
    });
    WndRootTool::SetCilck(ui.lightButton1.get(), [this] { ToggleLight(); });
    WndRootTool::SetCilck(ui.lightButton2.get(), [this] { ToggleLight(); });
    WndRootTool::SetCilck(ui.ShiftButton1.get(), [this] { ToggleShift(); });
    WndRootTool::SetCilck(ui.ShiftButton2.get(), [this] { ToggleShift(); });
    WndRootTool::SetCilck(ui.OperateButton1.get(), [this] {
        PlayerController* p = ThePlayer();
        // PickCD holds off a new press while it is above zero. Without a player the press goes on
        // to Operate, which returns by itself.
        if (std::abs(time - lastOperateTime) < 0.2 || (p && p->PickCD() > 0)) return;
        Operate();
        lastOperateTime = static_cast<float>(time);
    });
    WndRootTool::SetCilck(ui.OperateButton2.get(), [this] {
        if (std::abs(time - lastOperateTime) < 0.2) return;
        Operate();
        lastOperateTime = static_cast<float>(time);
    });
    WndRootTool::SetActive(ui.lightButton1.get(), true);
    WndRootTool::SetActive(ui.ShiftButton1.get(), true);
    WndRootTool::SetActive(ui.OperateButton1.get(), true);
    WndRootTool::SetActive(ui.input1.get(), true);
    WndRootTool::SetActive(ui.WinOpenText.get(), false);
    FollowArchive();
}

// An input mode above zero selects the new button set; zero or a missing archive gives the old
// one.
void PlayWnd::FollowArchive() {
    ArchivesData_SO* arch = ArchivesData_SO::playArchive();
    SetMode(arch && arch->inputMode > 0);
}

// A student in reach comes before furniture. FollowTarget picks in the same order, so the prompt
// sits on what this will act on; change both together.
void PlayWnd::Operate() {
    PlayerController* p = ThePlayer();
    if (!p) return;
    if (StudentController* stu = p->OperateStudent.Get()) {
        // A swap: each puts down what it holds and takes the other's.
        Prop_Base* mine = p->PickDownProp();
        // Both sides let go before either takes anything, so no one is asked to pick up with a
        // prop still in hand. If only one side held something, it simply changes hands.
        Prop_Base* theirs = stu->PickDownProp();
        if (mine) stu->PickUpProp(mine);
        if (theirs) p->PickUpProp(theirs);
        stu->Outline(false);
    } else if (Furniture_Base* f = p->OperateFurniture()) {
        f->Handle(p);
    }
}

void PlayWnd::ToggleLight() {
    PlayerController* p = ThePlayer();
    // The light cannot be switched while the tablet is in view or in any unit state other than
    // GRAND.
    if (!p || BattleManager::ViewPad || p->State() != UnitState::GRAND) return;
    p->SetFlashlight(!p->flashlightState);
    // Reads the player's state back rather than assuming the switch worked, so the icon shows what
    // the light really does.
    WndRootTool::SetSprite(ui.lightButton1.get(), p->flashlightState ? lightB : lightA);
}

void PlayWnd::ToggleShift() { SetShift(!InShift_); }

// The A sprite stands for on here, whereas the light button uses its B sprite for on.
void PlayWnd::SetShift(bool value) {
    InShift_ = value;
    WndRootTool::SetSprite(ui.ShiftButton1.get(), value ? ShiftA : ShiftB);
}

// Exactly one of the two button sets is active after this.
void PlayWnd::SetMode(bool isNew) {
    WndRootTool::SetActive(ui.newButtonRoot.get(), isNew);
    WndRootTool::SetActive(ui.oldButtonRoot.get(), !isNew);
}

void PlayWnd::AndroidMove() { LastTouch = engine::Input::TouchCount(); }
void PlayWnd::AndroidRotate() { LastTouch = engine::Input::TouchCount(); }

void PlayWnd::SetSan(float value) {
    // The tint deepens as sanity falls: 0 at 100, 0.3 at 40 and 0.5 at 0. The same number goes
    // into the colour channels and alpha.
    const float k = (100 - value) * 0.005f;
    if (auto* bg = WndRootTool::GetImage(ui.sanBg.get())) bg->color = {k, k, k, k};
    PlayerController* p = ThePlayer();
    // The materials and the sound follow the player's own sanity; the value passed in only stands
    // in when there is no player. From full sanity to none, the fog's luminosity goes from 0 to
    // 1.5 and the tablet material's from 1 to -0.5.
    const float san = p ? p->San() : value;
    if (engine::Material* fog = WndManager::FogMaterial())
        fog->SetFloat("_Luminosity", 1.5f - 0.015f * san);
    if (engine::Material* m = WndManager::MonitoMaterial())
        m->SetFloat("_Luminosity", 0.015f * san - 0.5f);
    // Only Terror mode bends the sound, by 0.6 at a sanity of 40. Other modes write 0 rather than
    // skipping the call, which clears a value left over from a Terror night.
    const float flange =
        GameRoot::NowGameType() == GameRoot::GameType::Terror ? 1 - 0.01f * san : 0;
    if (engine::AudioServer* audio = engine::AudioServer::Current()) {
        audio->Mixer().SetFloat("FlangeDrymix", flange);
        audio->Mixer().SetFloat("FlangeRate", flange);
    }
}

void PlayWnd::ShowButton(Furniture_Base* furn, bool) {
    PlayerController* p = ThePlayer();
    // Passing null hides the prompt, and furniture flagged AutoOperate gets none.
    const bool show = furn && p && furn->CanOperate(p) && !furn->Flag(FurnitureFlag::AutoOperate);
    // On the desktop the button doubles as the prompt for the operate key.
    if (show && ui.button)
        WndRootTool::SetText(ui.button->GetChild(0),
                             (AndroidInput::TouchShown() ? "" : "E: ") + furn->Desc());
    WndRootTool::SetActive(ui.button.get(), show && !WndManager::IsOpen("MonitoWnd"));
}

void PlayWnd::ShowButton(StudentController* stu, bool) {
    PlayerController* p = ThePlayer();
    Prop_Base* held = p ? p->CarriedProp() : nullptr;
    // The offer is to hand over a prop, so the prompt needs the player to be carrying one.
    const bool show = stu && held;
    if (show && ui.button)
        WndRootTool::SetText(
            ui.button->GetChild(0),
            std::string(AndroidInput::TouchShown() ? "" : "E: ") + "提交[" + held->showName + "]");
    WndRootTool::SetActive(ui.button.get(), show && !WndManager::IsOpen("MonitoWnd"));
}

void PlayWnd::HideButton() { WndRootTool::SetActive(ui.button.get(), false); }

void PlayWnd::FollowTarget() {
    PlayerController* p = ThePlayer();
    engine::ui::RectTransform* btn = Rect(ui.button);
    engine::Camera* cam = MapRoot::PlayerCamera();
    // Returning here or for want of a target leaves the button where it was; hiding it is up to
    // ShowButton and HideButton.
    if (!p || !btn || !cam) return;
    engine::Vector3 world;
    if (StudentController* s = p->OperateStudent.Get())
        world = s->CenterPos();
    else if (Furniture_Base* f = p->OperateFurniture())
        world = f->CenterPos();
    else
        return;
    engine::Vector3 s3 = cam->WorldToScreenPoint(world);
    const engine::Vector2 screen = engine::ui::Canvas::ScreenSize();
    engine::Vector2 pt{s3.x, s3.y};
    // Behind the eye the projection mirrors; push the point out past the edge it lies toward.
    if (s3.z < 0) pt = screen * 0.5f - (pt - screen * 0.5f) * 1000.0f;
    if (pt.x == 0 && pt.y == 0) return;
    // On a 1920 by 1080 screen the button keeps to x 250 to 1670 and y 100 to 930.
    const engine::Vector2 lo{kInsetX, kInsetBottom}, hi{screen.x - kInsetX, screen.y - kInsetTop};
    const bool inside = Tool::In2D({pt.x, pt.y, 0}, {lo.x, lo.y, 0}, {hi.x, hi.y, 0});
    WndRootTool::SetActive(ui.arrow.get(), !inside);
    // std::clamp requires the lower bound not to exceed the upper. On a screen under 500 wide or
    // 250 high the insets would cross, so the upper bound is lifted to the lower one.
    const engine::Vector2 c{std::clamp(pt.x, lo.x, std::max(lo.x, hi.x)),
                            std::clamp(pt.y, lo.y, std::max(lo.y, hi.y))};
    if (!inside)
        if (engine::ui::RectTransform* arrow = Rect(ui.arrow)) {
            engine::Vector2 u = c - pt;
            // A vector this short has no usable direction, and normalizing it could divide by
            // zero.
            u = u.magnitude() < 0.00001f ? engine::Vector2{} : u.normalized();
            arrow->SetLocalPosition(Tool::RectLocPos(btn->sizeDelta, btn->pivot,
                                                     {btn->pivot.x - u.x, btn->pivot.y + u.y}));
            // The angle is measured from straight up, in degrees: 0 for a target directly above
            // the button and -90 for one directly to its right. The factor turns radians into
            // degrees.
            arrow->SetLocalRotationZ(-std::atan2(pt.x - c.x, pt.y - c.y) * 57.29578f);
        }
    btn->SetScreenPosition(c);
}

// ---- the tablet --------------------------------------------------------------------------------

void PlayWnd::EntryMonito(bool toMonito) {
    PlayerController* p = ThePlayer();
    // These cases are ignored without a sound. Hours past 17 mean 6 AM has come, when the tablet
    // no longer answers.
    if (GameRoot::GameState() != GameRoot::WindowState::Game || !p ||
        p->State() == UnitState::Show || Hour24() > 17)
        return;
    // An outage forbids raising the tablet but not putting down one that is already up. Any death
    // mode forbids both.
    if ((BattleManager::Outage() && !padUp) || p->deathMode != DeathMode::None) {
        PlayerController::PlaySound("Denied");
        return;
    }
    // Set only after the refusals above, because nothing would clear it after a refused press.
    // ExitProtection clears it when the move ends.
    inCut = true;
    WndRootTool::SetColor(ui.monitoring.get(), {1, 1, 1, 0});
    if (ui.monitoring) WndRootTool::SetColor(ui.monitoring->GetChild(0), {1, 1, 1, 0});
    EventManager::Trigger("ToMonitor_Stu");
    // With the tablet up the request is always to lower it, whatever toMonito says.
    if (padUp) {
        CloseMonito();
        return;
    }
    PlayerController::PlaySound("PadClose");
    lastState = p->State();
    p->SetFlashlight(false);
    p->PlayAnim(p->InCrawl() ? "MonitoOpen_Crawl" : "MonitoOpen");
    // Like every delayed step, the raise does not check again whether it may still happen.
    GameRoot::CreateTimer([this, toMonito] { AfterRaise(toMonito); }, kPadCut, 1, nullptr, this);
}

void PlayWnd::AfterRaise(bool toMonito) {
    WndManager::OpenWnd(toMonito ? "MonitoWnd" : "MessageWnd");
    // Counted from when the tablet is up, not from the key press. CloseMonito takes it off again
    // and relies on padUp, set next, to know that it was added.
    RenovateUsage(PadUsage());
    padUp = true;
    ExitProtection();
    BattleManager::ViewPad = true;
    HideButton();
}

// Skips EntryMonito's checks, so the tablet can be lowered this way even in an outage or after 6
// AM.
void PlayWnd::CloseMonitoNow() {
    if (PlayWnd* w = Instance()) w->CloseMonito();
}

void PlayWnd::CloseMonito() {
    // Makes a second call harmless; otherwise the tablet's usage would be taken off twice.
    if (!padUp) return;
    padUp = false;
    inCut = true;
    if (MapRoot* mr = MapRoot::Instance()) mr->ToCamera(0);
    // Either view may be the one showing, so both are closed. This has to come before ShowButton
    // below, which keeps the prompt hidden while MonitoWnd is open.
    WndManager::OpenWnd("MonitoWnd", false);
    WndManager::OpenWnd("MessageWnd", false);
    RenovateUsage(-PadUsage());
    PlayerController* p = ThePlayer();
    if (p) {
        p->PlayAnim(p->InCrawl() ? "MonitoClose_Crawl" : "MonitoClose");
        ShowButton(p->OperateFurniture());
    }
    // The view flag and inCut last until the lowering is done, so the light and the tablet key
    // stay blocked for that time although padUp is already false.
    GameRoot::CreateTimer(
        [this] {
            ExitProtection();
            BattleManager::ViewPad = false;
        },
        kPadCut, 1, nullptr, this);
    PlayerController::PlaySound("PadClose");
    AudioManaqer::Stop("CameraFailure");
}

void PlayWnd::ExitProtection() {
    engine::Node* m = ui.monitoring.get();
    // With the pointer still on the button its faded colours are left alone. inCut is cleared
    // either way, or the tablet key would stay dead.
    if (m && !engine::ui::UIServer::Get().Events().IsPointerOver(m)) {
        WndRootTool::SetColor(m, engine::Color::white());
        WndRootTool::SetColor(m->GetChild(0), {1, 1, 1, 0.3f});
    }
    inCut = false;
}
