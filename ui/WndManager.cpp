/*
 * Finds windows by name under the canvas, carries the game between title and night, and writes the
 * shared screen materials. A night starts in LoadScene and ends in Tofront or UnFormalGame; the
 * latter goes on to LoadScene, or to Tofront when no night can be started. Loads are asynchronous,
 * so whatever needs the new scene sits in the load callback. The static calls reach the screen
 * feature and the canvas through the singleton instance and do nothing, or return null or empty,
 * without it.
 */
#include "ui/WndManager.h"

#include "campaign/EndingCaption.h"
#include "campaign/OutpostManager.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "framework/EventManager.h"
#include "framework/InputManager.h"
#include "framework/ResManager.h"
#include "furniture/Prop_Base.h"
#include "map/AudioManaqer.h"
#include "map/BattleManager.h"
#include "ui/CustomWnd.h"
#include "ui/FrontWnd.h"
#include "ui/InterludeWnd.h"
#include "ui/MessageWnd.h"
#include "ui/PlayWnd.h"
#include "ui/Wnd.h"
#include "units/PlayerController.h"

namespace {
const bool kRegistered = engine::TypeRegistry::Component<WndManager>("WndManager")
                             .Field("canvas", &WndManager::canvas)
                             .Field("FpsDisplay", &WndManager::FpsDisplay)
                             .Field("empty", &WndManager::empty)
                             .Done();

constexpr float kTitleNoise = 0.17f;

void SetMonitorFloat(const char* property, float v) {
    if (engine::Material* m = WndManager::MonitoMaterial()) m->SetFloat(property, v);
}

// Null outside the Game state, and also when the battle's player is missing or of another type, so
// callers need just one check.
PlayerController* NightPlayer() {
    if (GameRoot::GameState() != GameRoot::WindowState::Game) return nullptr;
    return dynamic_cast<PlayerController*>(BattleManager::Player.Get());
}

void TitleLook() {
    WndManager::OpenWnd("FrontWnd");
    SetMonitorFloat("_NoiseIntensity", kTitleNoise);
    AudioManaqer::Stop();
    AudioManaqer::PlayMusic("Dimhollow", 0.4f, 1);
}
}  // namespace

engine::Material* WndManager::MonitoMaterial() {
    WndManager* w = Instance();
    return w ? w->feature_.Monitor() : nullptr;
}

engine::Material* WndManager::FogMaterial() {
    WndManager* w = Instance();
    return w ? w->feature_.Fog() : nullptr;
}

engine::Material* WndManager::BlurMaterial() {
    WndManager* w = Instance();
    return w ? w->feature_.Blur() : nullptr;
}

ScreenFeature* WndManager::Feature() {
    WndManager* w = Instance();
    return w ? &w->feature_ : nullptr;
}

std::string WndManager::Empty() {
    WndManager* w = Instance();
    return w ? w->empty : std::string();
}

// Searches the canvas on each call, so a name that matches no child, or a child without a window
// component, gives null rather than an error.
Wnd* WndManager::FindWnd(const std::string& name) {
    WndManager* w = Instance();
    engine::Node* c = w ? w->canvas.get() : nullptr;
    engine::Node* n = c ? c->FindChild(name) : nullptr;
    return n ? n->GetComponent<Wnd>() : nullptr;
}

void WndManager::OpenWnd(const std::string& name, bool state) {
    if (Wnd* wnd = FindWnd(name)) wnd->SetWndState(state);
}

bool WndManager::IsOpen(const std::string& name) {
    Wnd* wnd = FindWnd(name);
    // Wnd has no node of its own, so this casts across to the component side of the same object. A
    // null window casts to null, and an unknown name counts as closed.
    auto* c = dynamic_cast<engine::Component*>(wnd);
    return c && c->node()->activeSelf();
}

engine::Json WndManager::OpenWindows() {
    engine::Json list = engine::Json::Array();
    WndManager* w = Instance();
    if (engine::Node* c = w ? w->canvas.get() : nullptr)
        for (engine::Node* n : c->Children())
            if (n->activeSelf() && n->GetComponent<Wnd>())
                list.push_back(engine::Json(n->GetName()));
    return list;
}

void WndManager::Awake() {
    Singleton<WndManager>::Awake();
    // Stops here if the base's Awake left this object not alive, so the windows are not
    // initialised a second time.
    if (!alive()) return;
    SetupWindows();
}

void WndManager::SetupWindows() {
    if (engine::Node* c = canvas.get())
        for (engine::Node* n : c->Children()) {
            // Hidden directly, without the window's close step, because Init has not run yet. It
            // must be hidden before the first OpenWnd: SetWndState returns early on an active node
            // and InitWnd would be skipped.
            n->SetActive(false);
            if (Wnd* wnd = n->GetComponent<Wnd>()) wnd->Init();
        }
    if (engine::Node* fps = FpsDisplay.get()) fps->SetActive(true);
    OpenWnd("FrontWnd");
    feature_.Install();
    SetMonitorFloat("_NoiseIntensity", kTitleNoise);
    PlayWnd::Close();
    feature_.SetActive(true);
    gameModeListener_ = GameRoot::AddOnGameTypeChange(&WndManager::SetGameMode);
    // The listener covers later changes; this call applies the game type already in force at
    // startup.
    SetGameMode(GameRoot::NowGameType());
}

void WndManager::OnDestroy() {
    if (gameModeListener_) GameRoot::RemoveOnGameTypeChange(gameModeListener_);
    gameModeListener_ = 0;
    // Only the registered instance switches the screen feature off, so a duplicate going away
    // leaves it running.
    if (Instance() == this) feature_.SetActive(false);
    Singleton<WndManager>::OnDestroy();
}

void WndManager::LateUpdate() {
    timer += engine::Time::deltaTime();
    if (timer >= 0.3f) {
        // Resets to zero instead of subtracting 0.3, so a long frame causes one tick, not several.
        timer = 0;
        NoiseBands();
        LightFlicker();
    }
    // Escape opens the settings, and closes them again when they are what is open.
    if (InputManager::GetUp(InputState::EscGame) || InputManager::GetUp(InputState::EscWnd))
        OpenWnd("SettingWnd", !IsOpen("SettingWnd"));
}

// Each band's second edge is its first plus a random offset that may be negative: a = 50 with
// offset -25 gives 0.5 and 0.25.
void WndManager::NoiseBands() {
    const int a = engine::Random::Range(30, 100), b = engine::Random::Range(10, 80);
    SetMonitorFloat("_Top1", a * 0.01f);
    SetMonitorFloat("_Down1", a * 0.01f + engine::Random::Range(-25, 60) * 0.01f);
    SetMonitorFloat("_Top2", b * 0.01f);
    SetMonitorFloat("_Down2", b * 0.01f + engine::Random::Range(-15, 50) * 0.01f);
}

void WndManager::LightFlicker() {
    engine::Material* fog = FogMaterial();
    float v = engine::Random::Range(0.6f, 1.0f);
    // A low roll becomes a blackout only if the light is above 0.6 now. A roll of 0.62 over a
    // light of 0.8 gives 0; the next tick reads that 0 and keeps its own roll, so two blackouts do
    // not follow each other.
    if (v < 0.65f && fog && fog->GetFloat("_LightValue") > 0.6f) v = 0;
    PlayerController* player = NightPlayer();
    Prop_Base* held = player ? player->CarriedProp() : nullptr;
    const bool sunmote = held && held->propName == "Sunmote";
    // A carried Sunmote overrides the roll, blackout included, with full light. Otherwise the
    // flashlight gets 0.3 of the fog's value: 0.8 gives 0.24.
    if (fog) fog->SetFloat("_LightValue", sunmote ? 1 : v);
    if (player && player->flashlight) player->flashlight->SetIntensity(sunmote ? 1 : v * 0.3f);
}

// Writes only the properties listed for the state, so the others keep what the last state left;
// Close writes none. The state is recorded even when there is no material.
void WndManager::SetFeature(FeatureState state) {
    engine::Material* m = MonitoMaterial();
    if (m) switch (state) {
            case FeatureState::Close: break;
            case FeatureState::Front:
                m->SetColor("_Color", engine::Color::white());
                m->SetFloat("_NoiseIntensity", 0.1f);
                m->SetFloat("_Luminosity", 0.7f);
                m->SetFloat("_UseBar", 1);
                m->SetFloat("_UseFlowLight", 1);
                break;
            case FeatureState::Custom:
                m->SetFloat("_NoiseIntensity", 0.05f);
                m->SetFloat("_Luminosity", 0.8f);
                m->SetFloat("_UseBar", 0);
                m->SetFloat("_UseFlowLight", 1);
                break;
            case FeatureState::Normal: {
                auto* p = dynamic_cast<PlayerController*>(BattleManager::Player.Get());
                m->SetFloat("_NoiseIntensity", 0.15f);
                // Brightness follows San in a straight line: 100 gives 1.0, 60 gives 0.4. Without
                // a player 100 is assumed.
                m->SetFloat("_Luminosity", (p ? p->San() : 100) * 0.015f - 0.5f);
                m->SetFloat("_UseBar", 1);
                m->SetFloat("_UseFlowLight", 1);
                break;
            }
            case FeatureState::TimeStop:
                m->SetFloat("_NoiseIntensity", 0.03f);
                m->SetFloat("_Luminosity", 1);
                m->SetFloat("_UseBar", 0);
                m->SetFloat("_UseFlowLight", 0);
                break;
        }
    featureState = state;
}

void WndManager::SetGameMode(GameRoot::GameType) {
    // Each tick follows the game type current then, so a late change still ends right.
    GameRoot::CreateTimer(
        [](int k) {
            const bool normal = GameRoot::NowGameType() == GameRoot::GameType::Normal;
            // The scale falls from 1 for the normal type and climbs from 0 for the others; at k =
            // 10 both stand at 0.5.
            SetMonitorFloat("_Scale", normal ? 1 - 0.05f * k : 0.05f * k);
        },
        0.05f, 20);
}

// UnFormalGame also ends here when it cannot go on, having raised both end events itself, so on
// that path they are raised twice.
void WndManager::Tofront(std::function<void()> atTitle) {
    OutpostManager::InAbandon();
    GameRoot::SetGameState(GameRoot::WindowState::Select);
    EventManager::Trigger("GameEnd_Stu");
    EventManager::Trigger("GameEnd");
    BattleManager::ViewPad = false;
    PlayWnd::Close();
    OpenWnd("MonitoWnd", false);
    ResManager::AsyncLoadScene("GameRoot_Empty", [atTitle = std::move(atTitle)] {
        // The first return from the last night unlocks replay; over an ending caption this only
        // decides what that caption's end does.
        const OutpostData_SO* played = OutpostManager::UseData();
        FrontWnd* front = FrontWnd::Instance();
        engine::Node* replay = front ? front->B_Reminisc.get() : nullptr;
        // The replay button's own active flag records the unlock: once it is showing, the caption
        // is not asked for again.
        if (played && played->day == FrontWnd::kLastNight && replay && !replay->activeSelf())
            EndingCaption::Show(CaptionEnum::Reminisc);
        TitleLook();
        // Runs after the title window is open, so a window it opens comes on top of a finished
        // title setup.
        if (atTitle) atTitle();
    });
    AudioManaqer::UnInit();
    GameRoot::ClearMover();
    GameRoot::ClearTimer();
}

void WndManager::UnFormalGame() {
    GameRoot::ClearMover();
    GameRoot::ClearTimer();
    EventManager::Trigger("GameEnd");
    EventManager::Trigger("GameEnd_Stu");
    AudioManaqer::UnInit();
    OpenWnd("MonitoWnd", false);
    // The night that ended stops its clock and drain; the next night's start reopens the screen.
    PlayWnd::Close();
    auto next = OutpostManager::GetOutpost();
    if (!next) {
        // An edited save or a missing night: back to the title with the record as it stands.
        engine::Log::Error("没有可以继续的夜晚");
        Tofront();
        return;
    }
    // Asked before LoadScene, so a night with a lost lineup is not loaded. Only the day number
    // goes into the callback, which runs after this function has returned.
    if (CustomWnd::LineupLost(*next)) {
        // The game was closed since this lineup was chosen: the player chooses it again.
        const int day = next->day;
        Tofront([day] { CustomWnd::ChooseAgain(day); });
        return;
    }
    LoadScene(next, false);
}

void WndManager::LoadScene(std::shared_ptr<OutpostData_SO> outpost, bool isreminisc) {
    // Read before the move below empties the pointer. A null outpost counts as day 0.
    const int day = outpost ? outpost->day : 0;
    OutpostManager::SetOutpost(std::move(outpost), isreminisc);
    OpenWnd("InterludeWnd");
    ResManager::AsyncLoadScene("PlayMap", [day] {
        OpenWnd("CustomWnd", false);
        OpenWnd("FrontWnd", false);
        AudioManaqer::Stop();
        // Day 0 opens the tutorial window; any other day closes it if it was left open.
        OpenWnd("TutorialWnd", day == 0);
        OutpostManager::InGameStart();
        MessageWnd::InitMessages();
        // The night begins once it is populated and the map's objects have run their Start in
        // this same frame; the card then plays out.
        GameRoot::CreateTimer(
            [] {
                // A map that parses but holds no night controller or no player cannot be
                // played, and must not run on to a win at 6 AM.
                if (!BattleManager::Instance() || !BattleManager::Player.Get()) {
                    engine::Resources::ReportBroken(
                        "Scenes/PlayMap.json: the map has no night controller or no player");
                    // Leaves before Finish, so the interlude is not told to end and the night does
                    // not begin.
                    return;
                }
                InterludeWnd::Finish();
            },
            1e-4f);
    });
    // Raised once the load has been requested, not from its callback, so handlers must not count
    // on the new map being there.
    EventManager::Trigger("GameInit");
}
