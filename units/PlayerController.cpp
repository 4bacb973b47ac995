/*
 * Turns input into a first-person body. Update reduces the move stick to Movefore, which the
 * normal state later hands to MoveTo, and LateUpdate turns heading and pitch from the look stick.
 * On a slower beat, LoginFrame casts a ray from the head and leaves the student or the furniture
 * it meets as the aimed target, which OperateAim then works. Second keeps the room, the crawl
 * pose, the noise of breathing and the sanity up to date. Start must have run first, since it
 * finds the camera and light, builds the state machine and publishes this unit as
 * BattleManager::Player.
 */
#include "units/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "framework/ArchivesData_SO.h"
#include "framework/GameRoot.h"
#include "framework/InputManager.h"
#include "framework/Seam.h"
#include "framework/Tool.h"
#include "furniture/FurnitureFlag.h"
#include "furniture/Furniture_Base.h"
#include "furniture/Furniture_Wardrobe.h"
#include "furniture/Prop_Base.h"
#include "map/AreaPoint.h"
#include "map/AudioManaqer.h"
#include "map/BattleManager.h"
#include "map/MapRoot.h"
#include "map/NamedMaterial.h"
#include "touch/AndroidInput.h"
#include "ui/PlayWnd.h"
#include "units/CreatePlayerFsm.h"
#include "units/HuntControl.h"
#include "units/PlayerHud.h"
#include "units/RescueRecord.h"
#include "units/StudentController.h"

namespace {
// The value itself is not read here; its initialiser runs at static initialisation to register the
// component with its fields.
const bool kRegistered = engine::TypeRegistry::Component<PlayerController>("PlayerController")
                             .Field("handRoot", &PlayerController::handRoot)
                             .Field("headRoot", &PlayerController::headRoot)
                             .Field("backRoot", &PlayerController::backRoot)
                             .Field("StaminaMax", &PlayerController::StaminaMax)
                             .Field("rotationSmoothness", &PlayerController::rotationSmoothness)
                             .Done();

// Glass is in this mask, so a pane stops the interaction ray before whatever stands behind it.
const unsigned kAimMask = engine::Layers::Mask({"Ground", "Prop", "Glass", "Unit"});
// Glass is left out and Obstacle added: a student can be seen through a pane but not through an
// obstacle.
const unsigned kSightMask = engine::Layers::Mask({"Ground", "Prop", "Obstacle", "Unit"});
const unsigned kWallMask = engine::Layers::Mask({"Ground"});
// ... and low: the pipes are little more than a metre high, and the eyes must stay inside them.
constexpr float kCrawlHeadDrop = 0.9f;

// Second picks from this list with RandomInt(0, 3), so a change in length needs a change of that
// bound.
const char* const kFearSounds[] = {"Lights_ShortL", "laugh", "Rain_L"};

// Without an archive the factor is 1. The clamp keeps a stored 0 from freezing the view: it still
// turns at half rate.
float Sensitivity() {
    const ArchivesData_SO* a = ArchivesData_SO::playArchive();
    return engine::Mathf::Clamp(a ? a->vSensitivity : 1.0f, 0.5f, 2.0f);
}
}  // namespace

// There is no default label, so a compiler can warn when a new mode lacks a case; None and values
// outside the enum fall through to the last return.
const char* PlayerController::DeathModeName(DeathMode mode) {
    switch (mode) {
        case DeathMode::Jump: return "Jump";
        case DeathMode::Assassin: return "Assassin";
        case DeathMode::Crazy: return "Crazy";
        case DeathMode::None: break;
    }
    return "None";
}

void PlayerController::PlaySound(const std::string& path, float volume, bool loop) {
    AudioPlayInfo info;
    info.path = path;
    info.volume = volume;
    info.loop = loop;
    AudioManaqer::PlaySound(info);
}

void PlayerController::PlayOn(int slot, const std::string& path, bool loop, float volume,
                              float speed) {
    AudioPlayInfo info;
    info.path = path;
    info.source = audio[slot];
    info.loop = loop;
    info.volume = volume;
    info.speed = speed;
    // The unit's own sources keep their set-up reach.
    info.range = 20;
    // An empty slot is silently skipped, so callers need not check for a source. The slot number
    // itself is not checked.
    if (info.source) AudioManaqer::PlaySound(info);
}

// ---- properties ---------------------------------------------------------------------------------

void PlayerController::SetSan(float value) {
    // The value is stored as given, without limits; keeping it under sanMax is the work of the
    // caller, as Second does.
    san = value;
    if (PlayerHud* hud = Seam<PlayerHud>::Get()) hud->SetSan(value);
    HuntControl* hunt = Seam<HuntControl>::Get();
    // The hunt starts at 50 or below, but not during the kill or with someone on the back.
    // Second's recovery passes through here too, so a hunt that could not start is tried again
    // while sanity stays low.
    if (state == UnitState::JUMP || san > 50 || !hunt || !hunt->CanStartHunter() || HasBackLoad())
        return;
    hunt->StartHunter(false);
}

void PlayerController::SetStamina(float value) {
    const float old = stamina;
    stamina = std::min(value, StaminaMax);
    // Panting starts only when the value passes from above zero to below it; landing on exactly 0
    // does not start it. There is no lower limit, so stamina may stay slightly negative.
    if (value < 0 && old > 0) {
        inBreathe = true;
        PlayOn(1, "Breathe", true, 1, 1);
        return;
    }
    if (!inBreathe) return;
    engine::AudioSource* src = audio[1].Get();
    // The breath fades as stamina returns: volume 1.0 at stamina 0, 0.7 at 3 and 0.5 at 5, where
    // the loop stops.
    if (src) src->SetVolume((5 - stamina) * 0.1f + 0.5f);
    if (value >= 5) {
        if (src) src->Stop();
        inBreathe = false;
    }
}

void PlayerController::SetHeadAngle(float angle) {
    headAngle_ = angle;
    ApplyHead();
}

void PlayerController::ApplyHead() {
    // Subtracting kCrawlLevel turns the look angle into the head's own rotation: in a pipe -80
    // gives 0 and -30 gives 50. When the body stands in for the head nothing is written, as that
    // would wipe out its heading.
    if (engine::Node* head = headRoot.get(); head && head != node())
        head->SetLocalRotation(
            engine::Quaternion::Euler(headAngle_ - (inCrawl ? kCrawlLevel : 0), 0, 0));
}

engine::Node* PlayerController::Head() const { return headRoot.get() ? headRoot.get() : node(); }

bool PlayerController::HasBackLoad() const {
    engine::Node* back = backRoot.get();
    return back && back->childCount() > 0;
}

// ---- operations ---------------------------------------------------------------------------------

void PlayerController::SetFlashlight(bool on) {
    // Repeated calls must stop here: the usage below is counted by steps of one, so switching off
    // twice would take away two.
    if (flashlightState == on) return;
    // A blackout refuses only switching on; switching off still goes through.
    if (on && BattleManager::BlackOut()) {
        PlaySound("Denied");
        return;
    }
    if (on)
        PlaySound("Lights_ShortL", 0.33f, true);
    else
        AudioManaqer::Stop("Lights_ShortL");
    flashlightState = on;
    if (flashlight) flashlight->SetEnabled(on);
    // With this perk the light adds nothing to the usage; otherwise on adds 1 and off takes it
    // back.
    BattleManager::RenovateUsage(RescueRecord::Rescued("Velquin") ? 0 : (on ? 1 : -1));
}

// The length of dir scales the speed, so running is passed in as a longer vector: speed 2.2,
// length 2.5 and 0.02 s give a step of 0.11. The agent's destination follows the new position so
// that it does not pull the body back to an older one.
void PlayerController::MoveTo(engine::Vector3 dir, float timeScale) {
    node()->SetPosition(node()->position() + dir * (Speed() * timeScale));
    SetMoveTarget(node()->position());
}

void PlayerController::SetMoveTarget(engine::Vector3 point) {
    if (agent && agent->isActiveAndEnabled()) agent->SetDestination(point);
}

// The cheap tests come first: within 35 units, then less than 15 degrees off the forward
// direction, and only then a ray. The ray must meet this very student first, so another student in
// between hides her. A zero-length direction skips the angle test.
bool PlayerController::CanLookStu(const StudentController* stu) const {
    if (!stu) return false;
    if (Tool::LoginDis(this, stu) > 35) return false;
    const engine::Vector3 dir = stu->Pos() - Pos();
    const engine::Vector3 fwd = Forward();
    if (dir.sqrMagnitude() > 0 && fwd.sqrMagnitude() > 0 && engine::Vector3::Angle(fwd, dir) >= 15)
        return false;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(CenterPos(), dir.normalized(), 35, kSightMask, hit, node()))
        return false;
    return hit.node && hit.node->GetComponentInParent<StudentController>() == stu;
}

void PlayerController::ReduceSan(float value) {
    // The perk takes a fifth off each loss: 10 becomes 8. The result goes through SetSan, so a
    // loss can start the hunt.
    SetSan(San() - (RescueRecord::Rescued("Lindow") ? value * 0.8f : value));
}

void PlayerController::OperateAim() {
    if (StudentController* stu = OperateStudent.Get()) {
        // Both items are fetched before either is handed over, so neither side is given a new item
        // while its old one is still to be taken.
        Prop_Base* mine = PickDownProp();
        Prop_Base* hers = stu->PickDownProp();
        stu->PickUpProp(mine);
        PickUpProp(hers);
        stu->Outline(false);
    } else if (Furniture_Base* furn = OperateFurniture()) {
        furn->Handle(this);
    }
}

void PlayerController::SetOperateStudent(StudentController* stu) {
    StudentController* old = OperateStudent.Get();
    if (old == stu) return;
    // A student no longer aimed at keeps no highlight.
    if (old) old->Outline(false);
    OperateStudent = stu;
    if (stu) stu->Outline(true);
}

void PlayerController::ClearAim() {
    SetOperateStudent(nullptr);
    SetOperateFurniture(nullptr);
}

// Only a wardrobe that forbids turning holds the view still; other hiding places leave it free.
bool PlayerController::HidingStill() const {
    if (state != UnitState::Hiding) return false;
    auto* wardrobe = dynamic_cast<const Furniture_Wardrobe*>(OperateFurniture());
    return wardrobe && !wardrobe->allowRotate;
}

// A result of 0 means no wall was met within distance, not that one is being touched.
float PlayerController::WallDistance(float turn, float distance) const {
    engine::Node* head = Head();
    const engine::Vector3 dir =
        engine::Quaternion::AngleAxis(turn, engine::Vector3::up()) * head->forward();
    engine::RaycastHit hit;
    return engine::Physics::Raycast(head->position(), dir, distance, kWallMask, hit, node())
               ? hit.distance
               : 0;
}

void PlayerController::Rotation(bool isY, bool add) {
    if (HidingStill()) return;
    const float s = Sensitivity();
    const float dt = engine::Time::deltaTime();
    if (isY) {
        // One call covers a part of 10 degrees: at 0.02 s, smoothness 8 and sensitivity 1 that is
        // 10 * 0.16 = 1.6. Clamp01 keeps a long frame from turning the body by more than 10.
        const float turn =
            (add ? 10.0f : -10.0f) * engine::Mathf::Clamp01(dt * rotationSmoothness * s);
        // In a pipe the body only turns away from a wall, towards the side with more room.
        if (InCrawl() && !RescueRecord::Rescued("Pellard") && WallDistance(turn, 1) > 0) {
            const float left = WallDistance(turn - 5, 2);
            const float right = WallDistance(turn + 5, 2);
            if (add != (right >= left)) return;
        }
        engine::Vector3 e = node()->eulerAngles();
        e.y += turn;
        node()->SetEulerAngles(e);
        return;
    }
    // With the tablet up the pitch is locked, while the heading above still turns.
    if (BattleManager::ViewPad) return;
    const float lo = inCrawl ? kCrawlLevel : -35.0f;
    const float hi = inCrawl ? -30.0f : 35.0f;
    float a = headAngle_;
    // The target is limited before the step, so the head slows near its end stops: at 0.02 s a
    // step from 0 is 10 * 0.064 = 0.64 degrees, but from 30 towards 35 only 0.32.
    const float target = engine::Mathf::Clamp(a + (add ? -10.0f : 10.0f), lo, hi);
    a += (target - a) * engine::Mathf::Clamp01(dt * rotationSmoothness * 0.4f * s);
    // This second clamp matters after a change of posture: an angle of 0 carried into a pipe lies
    // outside -80 to -30 and is brought to -30 at the first pitch input.
    SetHeadAngle(engine::Mathf::Clamp(a, lo, hi));
}

// ---- frame ----------------------------------------------------------------------------------------

void PlayerController::Start() {
    // The base start comes first, and agent is used right after it without a check, so it must be
    // set by then.
    UnitController::Start();
    // The sticks turn the body; the agent only keeps it on walkable ground.
    agent->SetUpdateRotation(false);
    SetSpeed(2.2f);
    engine::Node* head = Head();
    cam = MapRoot::PlayerCamera();
    if (cam && !cam->node()->IsChildOf(head)) cam->node()->SetParent(head, true);
    // The map's camera is preferred; failing that, one already under the head is taken.
    if (!cam) cam = head->GetComponentInChildren<engine::Camera>(true);
    // The flashlight is looked up by position: it must sit on the camera's first child, or the
    // player has no light.
    if (cam && cam->node()->childCount() > 0)
        flashlight = cam->node()->GetChild(0)->GetComponent<engine::Light>();
    if (flashlight) flashlight->SetEnabled(false);
    _fsm = CreatePlayerFsm(this);
    BattleManager::Player = this;
    // The ceiling and stamina are plain assignments, while sanity goes through its setter so that
    // the HUD shows the starting value.
    sanMax = 100;
    stamina = StaminaMax;
    SetSan(100);
    // A night begins unblurred, whatever the last jump kill left.
    NamedMaterial::SetFloat("Blur", "Screen/Blur", "_BlurSize", 0);
}

void PlayerController::Update() {
    UnitController::Update();
    const AndroidInput* in = AndroidInput::Instance();
    // Cleared every frame, so a death or missing input leaves no old direction for the body to go
    // on walking in.
    Movefore = engine::Vector3::zero();
    if (deathMode == DeathMode::None && in) {
        const engine::Vector3 dir =
            node()->TransformDirection({in->inputMove.x, 0, in->inputMove.y});
        // Normalising drops how far the stick is pushed: a slight tilt walks as fast as a full
        // one.
        if (dir.magnitude() > 1e-5f) Movefore = dir.normalized();
    }
    if ((OperateStudent || OperateFurniture()) && InputManager::GetUp(InputState::E)) {
        OperateAim();
        if (PlayerHud* hud = Seam<PlayerHud>::Get()) hud->HideButton();
    }
}

void PlayerController::LateUpdate() {
    if (GameRoot::GameState() == GameRoot::WindowState::Select || state == UnitState::JUMP) return;
    const AndroidInput* in = AndroidInput::Instance();
    if (!in) return;
    // Within 0.15 of the centre the stick is ignored; beyond that only its sign counts, not its
    // size.
    const engine::Vector2 r = in->inputRotate;
    if (r.x > 0.15f)
        Rotation(true, true);
    else if (r.x < -0.15f)
        Rotation(true, false);
    if (r.y > 0.15f)
        Rotation(false, true);
    else if (r.y < -0.15f)
        Rotation(false, false);
}

void PlayerController::OnDestroy() {
    // Clears the shared reference only while it still points here, so the end of an old player
    // cannot erase a newer one.
    if (BattleManager::Player.Is(this)) BattleManager::Player = NightUnitRef();
    UnitController::OnDestroy();
}

void PlayerController::LoginFrame() {
    // While hiding the target is left alone, because HidingStill reads the wardrobe from it.
    if (state == UnitState::Hiding) return;
    engine::RaycastHit hit;
    engine::Node* head = Head();
    const bool aimed =
        deathMode == DeathMode::None &&
        engine::Physics::Raycast(head->position(), head->forward(), 4, kAimMask, hit, node()) &&
        hit.node;
    if (!aimed) {
        ClearAim();
    } else if (auto* stu = hit.node->GetComponentInParent<StudentController>()) {
        if (stu != OperateStudent.Get() && stu->IsRelate(prop.Get())) {
            SetOperateStudent(stu);
            SetOperateFurniture(nullptr);
        }
    } else if (auto* furn = hit.node->GetComponentInParent<Furniture_Base>()) {
        // Auto-operated furniture is handled only when it becomes the target, before it is stored
        // below; holding the aim on it does not handle it again. Look, in contrast, is called on
        // every pass.
        if (furn != OperateFurniture() && furn->Flag(FurnitureFlag::AutoOperate))
            furn->Handle(this);
        SetOperateFurniture(furn);
        SetOperateStudent(nullptr);
        furn->Look(this);
    } else {
        ClearAim();
    }
    // The button is worked out afresh on each pass, so one hidden by Update after a key press
    // comes back while its target is still aimed at.
    if (PlayerHud* hud = Seam<PlayerHud>::Get()) {
        if (StudentController* stu = OperateStudent.Get())
            hud->ShowButton(stu);
        else if (Furniture_Base* furn = OperateFurniture())
            hud->ShowButton(furn);
        else
            hud->HideButton();
    }
}

void PlayerController::Second() {
    // Room: kept while the player stands in none.
    AreaPoint* room = area.Get();
    if (!room || !room->InArea(Pos()))
        if (AreaPoint* found = BattleManager::WhereArea(this)) area = found;

    if (state == UnitState::GRAND) {
        AreaPoint* now = area.Get();
        // The pose is checked against both the flag and the clip on the body layer, so if either
        // falls out of step the other brings it back. Standing in no room counts as being outside
        // a pipe.
        const std::string body = anim ? anim->CurrentStateName(2) : "";
        if (now && now->IsPipe()) {
            if (!inCrawl || body == "Grand" || body == "Move") {
                SetInCrawl(true);
                PlayAnim("Grand_Crawl", 2);
            }
        } else if (inCrawl || body == "Grand_Crawl" || body == "Crawl") {
            SetInCrawl(false);
            PlayAnim("Grand", 2);
        }
    }

    if (inBreathe && Tool::Random01(0.5f)) {
        AudioManaqer::WaveInfo wave;
        wave.point = Pos();
        wave.time = 3;
        // The emptier the lungs, the further the panting carries: range 12 at stamina 4, 16 at 0.
        // It ends with inBreathe once stamina is back to 5.
        wave.range = 16 - stamina;
        AudioManaqer::StartWave(wave);
    }

    const float realTime = PlayWnd::RealTime();
    // Sanity comes back only up to its ceiling, never past it.
    if (San() < sanMax) SetSan(std::min(San() + 0.2f, sanMax));
    if (San() < 50) {
        const float d = realTime - static_cast<float>(lastSoundA);
        // Nothing plays in the first 3 seconds after a fear sound; then the value rolled grows
        // with the silence, 40 after 4 seconds and 80 after 8.
        if (d > 3 && Tool::Random100(d * 10)) {
            lastSoundA = static_cast<int>(realTime);
            // Lower sanity is louder: 0.1 at 40, 0.4 at 10.
            PlaySound(kFearSounds[Tool::RandomInt(0, 3)], 0.5f - San() * 0.01f);
        }
    }
    if (GameRoot::GameState() == GameRoot::WindowState::Game && state != UnitState::JUMP) {
        const float d = realTime - static_cast<float>(lastSoundB);
        // These sounds do not depend on sanity. They keep at least 15 seconds apart, and the roll
        // grows by 2 for each second of silence.
        if (d > 15 && Tool::Random100(d * 2)) {
            lastSoundB = static_cast<int>(realTime);
            PlaySound("TerrorSound" + std::to_string(Tool::RandomInt(1, 7)));
        }
    }
}

void PlayerController::SetInCrawl(bool value) {
    // The head is moved by an offset, not to a fixed height, so this must run only on a real
    // change; repeating it would sink the head further each time.
    if (engine::Node* head = headRoot.get(); head && head != node() && value != inCrawl) {
        engine::Vector3 local = head->localPosition();
        local.y += value ? -kCrawlHeadDrop : kCrawlHeadDrop;
        head->SetLocalPosition(local);
    }
    inCrawl = value;
    // Must follow the assignment, because ApplyHead reads inCrawl to choose the level angle.
    ApplyHead();
}

engine::Json PlayerController::TraceState() {
    auto* p = dynamic_cast<PlayerController*>(BattleManager::Player.Get());
    // With no live player the whole object is empty; with one, each key is written, and area and
    // item hold an empty value when there is none.
    if (!p) return engine::Json();
    engine::Json o = engine::Json::Object();
    o.set("pos", engine::FieldCodec<engine::Vector3>::Write(p->Pos()));
    AreaPoint* room = p->Area();
    o.set("area", room ? engine::Json(room->areaBaseName) : engine::Json());
    o.set("state", EnumText<UnitState>::Name(p->state));
    o.set("san", p->San());
    o.set("stamina", p->Stamina());
    Prop_Base* item = p->prop.Get();
    o.set("item", item ? engine::Json(item->propName) : engine::Json());
    o.set("flashlight", p->flashlightState);
    o.set("crawl", p->inCrawl);
    o.set("look", p->headAngle_);
    o.set("breathe", p->inBreathe);
    return o;
}
