/*
 * Drives the tablet: its camera map, room devices, radar, remote bomb and messenger. Camera
 * buttons ask MapRoot for a camera, and SetCameraBtn redraws the row for the room then in view.
 * Broadcast, door lock, cooling and radar add to the power usage when switched on and must take
 * the same amount off once when switched off, so their flags guard both directions. Presses share
 * one cooldown through InCommonCool. Broadcast and radar end by timer, or early through
 * CloseElecApp, which has to run before ResetWnd.
 */
#include "ui/MonitoWnd.h"

#include <algorithm>
#include <cmath>

#include "campaign/OutpostManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "framework/ArchivesData_SO.h"
#include "framework/EventManager.h"
#include "framework/GameRoot.h"
#include "framework/ResManager.h"
#include "framework/Seam.h"
#include "framework/Tool.h"
#include "furniture/Furniture_Table.h"
#include "furniture/PropRuleHelp.h"
#include "furniture/Prop_Base.h"
#include "map/AreaPoint.h"
#include "map/AudioManaqer.h"
#include "map/BattleManager.h"
#include "map/MapRoot.h"
#include "touch/ButtonPressDetector.h"
#include "ui/MessageWnd.h"
#include "ui/PlayWnd.h"
#include "ui/WndManager.h"
#include "units/PlayerController.h"
#include "units/RescueRecord.h"
#include "units/StuFlagEnum.h"
#include "units/StudentController.h"
#include "units/UnitData_SO.h"

namespace {
const bool kRegistered = engine::TypeRegistry::Component<MonitoWnd>("MonitoWnd")
                             .Field("toMessage", &MonitoWnd::toMessage)
                             .Field("minMapRoot", &MonitoWnd::minMapRoot)
                             .Field("radarIconRoot", &MonitoWnd::radarIconRoot)
                             .Field("youIcon", &MonitoWnd::youIcon)
                             .Field("broadcastEffect", &MonitoWnd::broadcastEffect)
                             .Field("btnGroup", &MonitoWnd::btnGroup)
                             .Field("temperatureText", &MonitoWnd::temperatureText)
                             .Field("temperatureIcon", &MonitoWnd::temperatureIcon)
                             .Field("btnPingloom", &MonitoWnd::btnPingloom)
                             .Field("barPingloom", &MonitoWnd::barPingloom)
                             .Field("cameraView", &MonitoWnd::cameraView)
                             .Field("cameraName", &MonitoWnd::cameraName)
                             .Field("Jump", &MonitoWnd::Jump)
                             .Done();

// Shortest gap between two accepted presses, measured on PlayWnd::RealTime.
constexpr float kCooldown = 0.2f;
// Blast radius for students and player alike; a distance of exactly 7 is already outside.
constexpr float kBombReach = 7;
const engine::Color kIdle{1, 1, 1, 0.8f};
const engine::Color kCoolOn{0, 1, 1, 0.5f}, kCoolOff{1, 1, 1, 0.5f};

// Null when there is no player or the unit is of another type; callers test for it.
PlayerController* ThePlayer() {
    return dynamic_cast<PlayerController*>(BattleManager::Player.Get());
}

float RealTime() { return static_cast<float>(PlayWnd::RealTime()); }

void Usage(int value) { BattleManager::RenovateUsage(value); }

void PlayAt(const std::string& clip, engine::Vector3 at, float volume = 1, float speed = 1) {
    AudioPlayInfo info;
    info.path = clip;
    info.vector = at;
    info.volume = volume;
    info.speed = speed;
    AudioManaqer::PlaySound(info);
}

// Falls back to the origin when the room has no camera.
engine::Vector3 AreaCameraPos(const AreaPoint* area) {
    engine::Camera* cam = area ? area->Camera() : nullptr;
    return cam ? cam->node()->position() : engine::Vector3{};
}

// Guards against a missing parent only; the index goes to GetChild unchecked.
engine::Node* Child(engine::Node* n, size_t i) { return n ? n->GetChild(i) : nullptr; }
}  // namespace

// Builds a new list on every call, so a caller may go through it while the battle's own list
// changes. References to units that are gone, or are no students, are left out.
std::vector<StudentController*> MonitoWnd::Students() const {
    std::vector<StudentController*> out;
    if (BattleManager* bm = BattleManager::Instance())
        for (const NightUnitRef& r : bm->students)
            if (auto* s = dynamic_cast<StudentController*>(r.Get())) out.push_back(s);
    return out;
}

// ---- set-up and the frame ----------------------------------------------------------------------

void MonitoWnd::FirstInitWnd() {
    Seam<MonitorPad>::Serve(this);
    Seam<TabletControl>::Serve(this);
    // Both clean-ups hang on the end of the game, so radar icons and a waiting message do not last
    // into the next night.
    EventManager::Add("GameEnd", this, &MonitoWnd::UnInitRadar);
    EventManager::Add("GameEnd", this, &MonitoWnd::StopPingloom);
    if (engine::Node* frame = minMapRoot ? minMapRoot->parent() : nullptr)
        frame->SetLocalScale({1.2f, 1.2f, 1.2f});
    btnList.clear();
    // Slot 0 is filled first so that a camera's index is also its place in btnList: the first
    // camera button gets slot 1.
    btnList.push_back(Child(minMapRoot.get(), 1));
    if (engine::Node* cams = Child(minMapRoot.get(), 0))
        for (size_t k = 0; k < cams->childCount(); ++k) {
            btnList.push_back(cams->GetChild(k));
            // Matches the slot just filled, so child 0 asks for camera 1.
            const int index = static_cast<int>(k) + 1;
            WndRootTool::SetCilck(cams->GetChild(k), [index] {
                if (MapRoot* mr = MapRoot::Instance()) mr->ToCamera(index);
                PlayerController::PlaySound("Click");
            });
        }
    engine::Node* g = btnGroup.get();
    // The row's buttons are known by their child order alone, so reordering them in the layout
    // changes which device each one drives.
    btnBroadcast = Child(g, 0);
    btnLockDoor = Child(g, 1);
    btnAirCond = Child(g, 2);
    btnRader = Child(g, 3);
    btnBomb = Child(g, 4);
    WndRootTool::SetCilck(btnBroadcast, [this] { OpenBroadcast(MapRoot::NowArea()); });
    WndRootTool::SetCilck(btnLockDoor, [this] {
        // The wanted state is worked out at the press, from the room in view at that moment.
        if (AreaPoint* a = MapRoot::NowArea()) SetLockDoor(a, !a->inLockDoor);
    });
    WndRootTool::SetCilck(btnAirCond, [this] {
        if (AreaPoint* a = MapRoot::NowArea()) SetAirCond(a, !a->inAirCond);
    });
    WndRootTool::SetCilck(btnRader, [this] { OpenRader(); });
    WndRootTool::SetCilck(btnBomb, [this] { OpenBomb(); });
}

void MonitoWnd::InitWnd() {
    // The tablet covers the whole screen: the player's own view need not be drawn behind it.
    ShowPlayerView(false);
    // Returns to the camera that was showing last.
    if (MapRoot* mr = MapRoot::Instance()) mr->ToCamera(mr->lastCamera);
    WndManager::SetFeature(WndManager::FeatureState::Normal);
    // Starts the cooldown on opening, so a press within the first 0.2 does not reach a device.
    lastButtontime = RealTime();
    WndManager::OpenWnd("MessageWnd", false);
}

void MonitoWnd::UnInitWnd() {
    ShowPlayerView(true);
    WndManager::SetFeature(WndManager::FeatureState::Close);
}

void MonitoWnd::ShowPlayerView(bool shown) {
    if (engine::Camera* view = MapRoot::PlayerCamera()) view->SetEnabled(shown);
}

void MonitoWnd::Update() {
    const float dt = engine::Time::deltaTime();
    // Outside the Game state the player's icon stays where it was.
    if (GameRoot::GameState() == GameRoot::WindowState::Game)
        if (PlayerController* p = ThePlayer())
            if (auto* icon = engine::ui::RectTransform::Of(youIcon.get()))
                icon->anchoredPosition = WS2MMS(p->node()->position());
    // Drains a full bar in about ten seconds. That is the pace of the broadcast timer (0.1 per
    // step of 1) and the radar timer (0.2 per step of 2), whose steps set the exact value again.
    for (engine::Node* b : {btnBroadcast, btnLockDoor, btnAirCond, btnRader, btnBomb})
        if (engine::Node* fill = Child(b, 1))
            WndRootTool::SetFill(fill, WndRootTool::Fill(fill) - 0.1f * dt);
    if (auto* view = cameraView ? cameraView->GetComponent<engine::ui::RawImage>() : nullptr) {
        // At index 0 no camera is in view, so the picture is cleared.
        engine::Camera* cam = shownIndex_ > 0 ? MapRoot::NowCamera() : nullptr;
        view->texture = cam ? cam->targetTexture() : 0;
    }
}

// Turns a world position into one on the map: x runs across, z runs up and height is ignored.
// Without a map rectangle the result is the zero point.
engine::Vector2 MonitoWnd::WS2MMS(engine::Vector3 world) const {
    auto* rt = engine::ui::RectTransform::Of(minMapRoot.get());
    if (!rt) return {};
    return Tool::Mapping({kMapLeft, kMapBottom}, {kMapRight, kMapTop}, {world.x, world.z},
                         {rt->width(), rt->height()});
}

// Not a mere question: an answer of false also starts a new cooldown. Call it once per press, and
// after checks that should not use up the cooldown.
bool MonitoWnd::InCommonCool() {
    const float now = RealTime();
    // The absolute difference lets buttons work again even if the clock was set back far below the
    // last press.
    if (std::abs(now - lastButtontime) < kCooldown) return true;
    lastButtontime = now;
    return false;
}

bool MonitoWnd::RowShowing() const {
    return node()->activeSelf() && btnRader && btnRader->activeSelf();
}

void MonitoWnd::ShowAnim(engine::Node* button, bool lit) {
    WndRootTool::PlayAnim(button, lit ? "Btn_MinMap" : "Empty");
}

// Null for a room without a camera button. Slot 0 is refused because it belongs to no camera.
engine::Node* MonitoWnd::CameraButton(const AreaPoint* area) const {
    const int i = MapRoot::AreaToIndex(area);
    return i >= 1 && i < static_cast<int>(btnList.size()) ? btnList[i] : nullptr;
}

// ---- the camera buttons ------------------------------------------------------------------------

void MonitoWnd::SetCameraBtn(int oldIndex, int newIndex) {
    // Stored before the early return below, so Update also drops the picture when no camera is
    // chosen.
    shownIndex_ = newIndex;
    const int count = static_cast<int>(btnList.size());
    // Skipped when the same camera is chosen again, which would otherwise put out its own light.
    if (oldIndex > 0 && oldIndex != newIndex && oldIndex < count) {
        WndRootTool::SetColor(btnList[oldIndex], kIdle);
        ShowAnim(btnList[oldIndex], false);
    }
    AreaPoint* area = MapRoot::NowArea();
    // The whole row goes when there is no camera or no room, so the lines below may rely on area.
    WndRootTool::SetActive(btnGroup.get(), newIndex > 0 && area);
    if (newIndex <= 0 || !area) return;
    WndRootTool::SetText(cameraName.get(), "CAM " + std::to_string(newIndex));
    WndRootTool::SetActive(btnBroadcast, area->canBroadcast);
    WndRootTool::SetActive(btnLockDoor, area->canLockDoor);
    WndRootTool::SetActive(btnAirCond, area->canAirCond);
    WndRootTool::SetActive(btnBomb, !area->bomb.empty());
    if (newIndex < count) ShowAnim(btnList[newIndex], true);
    // The bar belongs to the button and not to a room, so a running broadcast keeps it lit while
    // another room is in view.
    if (area->canBroadcast)
        ShowAnim(btnBroadcast, WndRootTool::Fill(Child(btnBroadcast, 1)) > 0.1f);
    // The label names what the next press will do, so a locked room offers to unlock.
    WndRootTool::SetText(Child(btnLockDoor, 0), area->inLockDoor ? "关闭门禁" : "开启门禁");
    if (area->canLockDoor) ShowAnim(btnLockDoor, area->inLockDoor);
    WndRootTool::SetText(Child(btnAirCond, 0), area->inAirCond ? "关闭空调" : "开启空调");
    if (area->canAirCond) ShowAnim(btnAirCond, area->inAirCond);
    ShowAnim(btnRader, WndRootTool::Fill(Child(btnRader, 1)) > 0.1f);
    ShowTemperature(area);
}

void MonitoWnd::ShowTemperature(const AreaPoint* area) {
    // Rounds down, also below zero: 21.9 shows 21 and -0.5 shows -1. The room must not be null,
    // which both callers check.
    WndRootTool::SetText(temperatureText.get(),
                         std::to_string(static_cast<int>(std::floor(area->temperature))) + "°C");
    WndRootTool::SetColor(temperatureIcon.get(), area->inAirCond ? kCoolOn : kCoolOff);
}

void MonitoWnd::UpdateTemperature() {
    // A closed tablet needs no redraw; SetCameraBtn shows the temperature again when a camera is
    // chosen.
    if (!node()->activeSelf()) return;
    if (AreaPoint* a = MapRoot::NowArea()) ShowTemperature(a);
}

// ---- broadcast ---------------------------------------------------------------------------------

void MonitoWnd::OpenBroadcast(AreaPoint* area) {
    // A missing room does not use up the cooldown, but a press in a room already broadcasting
    // does.
    if (!area || InCommonCool() || area->inBroadcast) return;
    nowBroadcastArea = area;
    // The flag and the usage change together; CloseBroadcast relies on the flag to give the 2 back
    // just once.
    area->inBroadcast = true;
    Usage(2);
    engine::Node* button = CameraButton(area);
    // A room without a camera hears the bell where it stands and shows no ripple.
    PlayAt("SE_SchoolBell_01", button ? AreaCameraPos(area) : area->node()->position());
    WndRootTool::SetFill(Child(btnBroadcast, 1), 1);
    // Stays locked until CloseBroadcast ends the tablet's own broadcast.
    WndRootTool::SetButtonInteractable(btnBroadcast, false);
    if (btnBroadcast && btnBroadcast->activeInHierarchy()) ShowAnim(btnBroadcast, true);
    if (button && broadcastEffect) {
        if (auto* rt = engine::ui::RectTransform::Of(broadcastEffect.get())) {
            // The single ripple node is moved under the button of the room that is broadcasting,
            // then set back to that button's anchor.
            rt->SetParent(button, false);
            rt->anchoredPosition = {};
        }
        broadcastEffect->SetActive(true);
    }
    AudioManaqer::WaveInfo wave;
    wave.origin = BattleManager::Player.Get();
    wave.point = area->node()->position();
    wave.decay = false;
    wave.time = 10;
    wave.range = 22;
    wave.minPower = 0.5f;
    AudioManaqer::StartWave(wave);
    // A handle and not a pointer, since the room may be gone by the time the timer ends.
    engine::Handle<AreaPoint> room(area);
    // Ten steps of 1: step 3 sets the bar to 0.7 and step 10 empties it, after which the broadcast
    // is closed.
    GameRoot::CreateTimer(
        [this](int k) { WndRootTool::SetFill(Child(btnBroadcast, 1), 1 - 0.1f * k); }, 1, 10,
        [this, room] {
            if (AreaPoint* a = room.Get()) CloseBroadcast(a);
        },
        this);
}

void MonitoWnd::CloseBroadcast(AreaPoint* area) {
    // Any room still in broadcast is let go, even one a second broadcast started; the button
    // and the ripple belong to the tablet's own broadcast only.
    if (!area || !area->inBroadcast) return;
    // The flag is cleared and the usage returned before the owner check, so a room that is not the
    // tablet's own also stops drawing power.
    area->inBroadcast = false;
    Usage(-2);
    if (area != nowBroadcastArea) return;
    nowBroadcastArea = nullptr;
    WndRootTool::SetButtonInteractable(btnBroadcast, true);
    if (RowShowing()) WndRootTool::PlayAnim(btnBroadcast, "Empty", 0);
    WndRootTool::SetColor(btnBroadcast, kIdle);
    WndRootTool::SetActive(broadcastEffect.get(), false);
}

// ---- door lock and air conditioning ------------------------------------------------------------

void MonitoWnd::SetLockDoor(AreaPoint* area, bool state, bool force) {
    // A room already in the wanted state returns here, so its usage is not counted twice. With
    // force set, the cooldown is neither checked nor started.
    if (!area || (!force && InCommonCool()) || area->inLockDoor == state) return;
    area->SetInLockDoor(state);
    // The rescue halves the cost. The amount is looked up at each switch, so locking and unlocking
    // balance as long as the record stays the same in between.
    const int usage = RescueRecord::Rescued("Pexley") ? 1 : 2;
    Usage(state ? usage : -usage);
    WndRootTool::SetText(Child(btnLockDoor, 0), state ? "关闭门禁" : "开启门禁");
    if (RowShowing()) ShowAnim(btnLockDoor, state);
    // Child 1 of the camera button is the lock mark on the map; it is set even while another room
    // is in view.
    WndRootTool::SetActive(Child(CameraButton(area), 1), state);
    PlayAt(state ? "EnvSound_01" : "EnvSound_02", {}, 0.3f);
    // Sent after the room's state has changed, so listeners find the new state.
    EventManager::Trigger<AreaPoint*>(state ? "DoorLock" : "DoorUnLock", area);
    if (!state) WndRootTool::SetColor(btnLockDoor, kIdle);
}

void MonitoWnd::SetAirCond(AreaPoint* area, bool state, bool force) {
    // The same guards as for the door lock: force passes the cooldown, and an unchanged state
    // costs nothing.
    if (!area || (!force && InCommonCool()) || area->inAirCond == state) return;
    area->inAirCond = state;
    WndRootTool::SetColor(temperatureIcon.get(), state ? kCoolOn : kCoolOff);
    Usage(state ? 2 : -2);
    WndRootTool::SetText(Child(btnAirCond, 0), state ? "关闭空调" : "开启空调");
    if (RowShowing()) ShowAnim(btnAirCond, state);
    // Child 2 of the camera button is the cooling mark, next to the lock mark in child 1.
    WndRootTool::SetActive(Child(CameraButton(area), 2), state);
    PlayerController::PlaySound("UI_On_JSD_Appear");
    if (!state) WndRootTool::SetColor(btnAirCond, kIdle);
}

// ---- radar -------------------------------------------------------------------------------------

void MonitoWnd::OpenRader() {
    // A button that cannot be pressed is how a running radar is recognised, here and in
    // CloseRader.
    if (InCommonCool() || !WndRootTool::ButtonInteractable(btnRader)) return;
    Usage(4);
    WndRootTool::SetFill(Child(btnRader, 1), 1);
    WndRootTool::SetButtonInteractable(btnRader, false);
    ShowAnim(btnRader, true);
    WndRootTool::SetActive(Child(youIcon.get(), 1), true);
    // The first ping sounds at once and five more follow from the timer, six in total.
    RadarPing();
    // Five steps of 2: the first brings up the icons, later ones move them. The bar reads 0.8,
    // 0.6, 0.4, 0.2 and then 0, when the radar closes.
    GameRoot::CreateTimer(
        [this](int k) {
            if (k == 1)
                InitRadar();
            else
                RefreshRadar();
            WndRootTool::SetFill(Child(btnRader, 1), 1 - 0.2f * k);
            RadarPing();
        },
        2, 5, [this] { CloseRader(); }, this);
}

void MonitoWnd::RadarPing() {
    PlayerController* p = ThePlayer();
    // Without a player there is neither sound nor wave.
    if (!p) return;
    AudioPlayInfo info;
    info.path = "rader";
    info.speed = 0.7f;
    AudioManaqer::PlaySound(info);
    AudioManaqer::WaveInfo wave;
    wave.origin = p;
    wave.point = p->node()->position();
    wave.decay = false;
    wave.time = 2;
    wave.range = 22;
    // Pirrel's gift: the ping only whispers.
    if (RescueRecord::Rescued("Pirrel"))
        wave.maxPower = 0.2f;
    else
        wave.minPower = 1;
    AudioManaqer::StartWave(wave);
}

void MonitoWnd::CloseRader() {
    // Returns if the radar is not running, so when CloseElecApp has ended it early, the timer's
    // own call does not give the 4 back again.
    if (!btnRader || WndRootTool::ButtonInteractable(btnRader)) return;
    Usage(-4);
    WndRootTool::SetButtonInteractable(btnRader, true);
    if (node()->activeSelf() && btnRader->activeSelf())
        WndRootTool::PlayAnim(btnRader, "Empty", 0, 0.5f);
    WndRootTool::SetColor(btnRader, kIdle);
    WndRootTool::SetActive(Child(youIcon.get(), 1), false);
    // The icons outlast the radar by 2 before they are hidden.
    GameRoot::CreateTimer([this] { DisplayRadar(false); }, 2, 1, nullptr, this);
}

void MonitoWnd::InitRadar() {
    // Icons are made once and then reused until UnInitRadar empties the map, so each student gets
    // at most one.
    if (studentIcon.empty() && radarIconRoot)
        for (StudentController* s : Students()) {
            engine::Node* icon = engine::Resources::Instantiate("UI/StuIcon", radarIconRoot.get());
            if (!icon) continue;
            icon->SetName(s->Name());
            if (s->attribute && !s->attribute->haloIcon.empty())
                WndRootTool::SetSprite(icon, "Image/" + s->attribute->haloIcon);
            // The key is a plain pointer, so an entry must go when its student does, as OpenBomb
            // sees to.
            studentIcon[s] = engine::Handle<engine::Node>(icon);
        }
    DisplayRadar(true);
}

void MonitoWnd::DisplayRadar(bool state) {
    // All icons are hidden first, so a student who has since become inactive does not keep a
    // visible one.
    if (state)
        for (auto& [stu, icon] : studentIcon) WndRootTool::SetActive(icon.Get(), false);
    for (StudentController* s : Students())
        if (auto it = studentIcon.find(s); it != studentIcon.end() && s->node()->activeSelf())
            WndRootTool::SetActive(it->second.Get(), state);
    // Places the icons at once, since they may still stand where the last radar left them.
    if (state) RefreshRadar();
}

void MonitoWnd::RefreshRadar() {
    for (StudentController* s : Students())
        if (auto it = studentIcon.find(s); it != studentIcon.end())
            if (auto* rt = engine::ui::RectTransform::Of(it->second.Get()))
                rt->anchoredPosition = WS2MMS(s->node()->position());
}

void MonitoWnd::UnInitRadar() {
    // Starts at 1, so the root's first child is kept.
    if (engine::Node* root = radarIconRoot.get())
        for (size_t i = 1; i < root->childCount(); ++i) engine::Object::Destroy(root->GetChild(i));
    studentIcon.clear();
}

// ---- bomb --------------------------------------------------------------------------------------

void MonitoWnd::OpenBomb() {
    AreaPoint* area = MapRoot::NowArea();
    if (InCommonCool() || !area) return;
    // A student may have carried the last bomb off since the button was shown.
    std::erase_if(area->bomb, [](const engine::Handle<Prop_Base>& h) { return !h; });
    if (area->bomb.empty()) {
        WndRootTool::SetActive(btnBomb, false);
        return;
    }
    Prop_Base* bomb = area->bomb.front().Get();
    // Copied now, as the position is needed throughout the blast.
    const engine::Vector3 at = bomb->node()->position();
    engine::Log::Warning("引爆在" + area->areaBaseName + "的炸弹");
    PlayAt("SE_Boom_02", at);
    ResManager::LoadTemplate("Fx/Fire", true, at);
    const OutpostData_SO* night = OutpostManager::UseData();
    // Deaths on a custom night are not written to the archive.
    const bool custom = night && night->day == OutpostManager::kCustomDay;
    // Over a copy: the blast removes students from the night's list.
    const std::vector<StudentController*> students = Students();
    std::vector<const StudentController*> hit;
    for (StudentController* s : students) {
        if (!s->node()->activeSelf() || Tool::LoginDis(s->node(), at) >= kBombReach) continue;
        engine::Log::Warning("击中了" + s->Name());
        // A boss is hurt but not removed: it loses 100 San, and what is left decides between
        // fleeing and dying sounds. It is not added to hit, so it may still count as awake.
        if (s->HasFlag(StuFlagEnum::Boss)) {
            s->SetSan(s->San() - 100);
            s->terror -= s->terrorMax;
            s->PlayAudio(s->San() > 0 ? UnitAudioState::Flee : UnitAudioState::Dead);
            continue;
        }
        // Added before the check below, so the student does not count as its own survivor.
        hit.push_back(s);
        if (!custom)
            if (ArchivesData_SO* arch = ArchivesData_SO::playArchive())
                arch->deathStudent.push_back(s->Identifier());
        s->PlayAudio(UnitAudioState::Dead);
        // Asked again at every hit. With two students in the blast, the first still finds the
        // second awake; at the second nobody is left and the night jumps to its end.
        const bool othersAwake = std::any_of(students.begin(), students.end(), [&](auto* o) {
            return std::find(hit.begin(), hit.end(), o) == hit.end() && o->San() > 0.1f;
        });
        if (!othersAwake) PlayWnd::JumpToEnd();
        // Removed while the pointer is still the valid key of its entry.
        if (auto it = studentIcon.find(s); it != studentIcon.end()) {
            engine::Object::Destroy(it->second.Get());
            studentIcon.erase(it);
        }
        engine::Object::Destroy(s->node());
    }
    if (PlayerController* p = ThePlayer(); p && Tool::LoginDis(p->node(), at) < kBombReach) {
        // The player loses all San and its maximum, and the tablet is closed. Students who were
        // not hit are then drawn to the player's position.
        p->sanMax = 0;
        p->SetSan(0);
        PlayWnd::CloseMonitoNow();
        for (StudentController* s : students)
            if (std::find(hit.begin(), hit.end(), s) == hit.end())
                s->SetInterestPoint(p->Area(), p->node()->position());
    }
    // The table and any student carrying the bomb let go of it before its node is destroyed.
    if (Furniture_Table* t = bomb->table.Get()) t->prop.Set(nullptr);
    for (StudentController* s : students)
        if (s->CarriedProp() == bomb) s->SetCarriedProp(nullptr);
    PropRuleHelp::ForgetBomb(bomb);
    engine::Object::Destroy(bomb->node());
    // The button stays while the room still holds another bomb, which takes its own press.
    if (area->bomb.empty()) WndRootTool::SetActive(btnBomb, false);
}

// ---- messenger ---------------------------------------------------------------------------------

void MonitoWnd::ReceivePingloom() {
    WndRootTool::SetActive(Child(btnPingloom.get(), 0), true);
    WndRootTool::SetActive(Child(btnPingloom.get(), 1), true);
    pingloomValue = 0;
    WndRootTool::SetFill(barPingloom.get(), 0);
    // The press handler is hooked up only while a message waits, so pressing at other times sends
    // nothing.
    if (auto* d = btnPingloom ? btnPingloom->GetComponent<ButtonPressDetector>() : nullptr)
        d->_Update = [this](const engine::ui::PointerEventData*) { SendPingloom(); };
    // The offer lapses after 20, whether or not the bar was filled.
    GameRoot::CreateTimer([this] { StopPingloom(); }, 20, 1, nullptr, this);
}

void MonitoWnd::SendPingloom() {
    // Grows by 0.2 a second, so five seconds of pressing fill the bar. Letting go does not lower
    // it; a new message or StopPingloom sets it back to 0.
    pingloomValue += 0.2f * engine::Time::deltaTime();
    WndRootTool::SetFill(barPingloom.get(), pingloomValue);
    if (pingloomValue < 1) return;
    // Unhooked once full, so further pressing adds nothing.
    if (auto* d = btnPingloom->GetComponent<ButtonPressDetector>()) d->_Update = nullptr;
    WndRootTool::SetActive(Child(btnPingloom.get(), 0), false);
    WndRootTool::SetActive(Child(btnPingloom.get(), 1), false);
}

// Puts everything back whether or not a message was waiting, as both the timer and the end of the
// game call it.
void MonitoWnd::StopPingloom() {
    pingloomValue = 0;
    WndRootTool::SetFill(barPingloom.get(), 0);
    if (auto* d = btnPingloom ? btnPingloom->GetComponent<ButtonPressDetector>() : nullptr)
        d->_Update = nullptr;
    WndRootTool::SetActive(Child(btnPingloom.get(), 0), false);
    WndRootTool::SetActive(Child(btnPingloom.get(), 1), false);
}

void MonitoWnd::AddMessage(const std::string& sender, const std::vector<std::string>& messages,
                           bool canClear) {
    MessageWnd::AddMessage(sender, messages, canClear);
}

void MonitoWnd::EntryMonito(bool toMonito) {
    if (PlayWnd* w = PlayWnd::Instance()) w->EntryMonito(toMonito);
}

// ---- whole-tablet steps ------------------------------------------------------------------------

void MonitoWnd::ResetWnd() {
    // Resets the look of the tablet and gives back no power usage. Making the radar button
    // pressable here also marks the radar as stopped, so a CloseRader called afterwards would
    // return without taking its 4 off.
    WndRootTool::SetButtonInteractable(btnRader, true);
    WndRootTool::PlayAnim(btnRader, "Empty", 0, 0.5f);
    WndRootTool::SetColor(btnRader, kIdle);
    WndRootTool::SetFill(Child(btnRader, 1), 0);
    WndRootTool::SetButtonInteractable(btnBroadcast, true);
    WndRootTool::PlayAnim(btnBroadcast, "Empty", 0);
    WndRootTool::SetColor(btnBroadcast, kIdle);
    WndRootTool::SetActive(broadcastEffect.get(), false);
    WndRootTool::PlayAnim(btnAirCond, "Empty");
    WndRootTool::PlayAnim(btnLockDoor, "Empty");
    nowBroadcastArea = nullptr;
    // The last night's lock and cooling marks went with its rooms.
    for (size_t i = 1; i < btnList.size(); ++i) {
        // Starts from slot 1, where the camera buttons begin.
        WndRootTool::SetActive(Child(btnList[i], 1), false);
        WndRootTool::SetActive(Child(btnList[i], 2), false);
    }
}

void MonitoWnd::CloseElecApp() {
    for (AreaPoint* a : BattleManager::AreaPoint()) {
        CloseBroadcast(a);
        // Forced, because the shared cooldown would otherwise let just the first switch through.
        // Devices already off return at once, so the usage falls by what was really running.
        SetLockDoor(a, false, true);
        SetAirCond(a, false, true);
    }
    // Outside the loop, since the radar belongs to the tablet and not to a room.
    CloseRader();
}
