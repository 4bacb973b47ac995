/*
 * Runs one student on behalf of her state machine: sets her up, feeds her senses, carries out her
 * actions and takes her out of the night. Init has to succeed first, since LoginFrame and Second
 * do nothing without attribute and _fsm. LoginFrame refreshes arrive, the furniture ahead and
 * inFlashLight; the states answer with calls such as SetTargetPoint, Teleporting and PlayAudio.
 * San falling to 0 leads from SetSan to Rescue and Farewell. The students list of BattleManager is
 * shared: Init enters her there, and Rescue, the farewell timer and OnDestroy strike her out.
 */
#include "units/StudentController.h"

#include <cmath>

#include "campaign/OutpostManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropertyBlock.h"
#include "framework/ArchivesData_SO.h"
#include "framework/EventManager.h"
#include "framework/GameRoot.h"
#include "framework/ResManager.h"
#include "framework/Subtitle.h"
#include "framework/Tool.h"
#include "furniture/Furniture_Camera.h"
#include "furniture/Furniture_Door.h"
#include "furniture/Prop_Base.h"
#include "map/AreaPoint.h"
#include "map/AudioManaqer.h"
#include "map/BattleManager.h"
#include "map/MapRoot.h"
#include "ui/PlayWnd.h"
#include "units/CreateStuFsm.h"
#include "units/DialogueLine.h"
#include "units/PlayerController.h"
#include "units/RescueRecord.h"

namespace engine {
// The copies must be private because play alters them: Init may cut speed, and the Flee state
// raises resistance. An empty reference reads as null and still counts as success.
template <>
struct FieldCodec<std::shared_ptr<UnitData_SO>> {
    // Each student object gets its own copy of the shared, authored definition.
    static bool Read(const Json& j, std::shared_ptr<UnitData_SO>& v, ReadContext& ctx,
                     const std::string& key) {
        std::shared_ptr<const UnitData_SO> shared;
        if (!SharedAssetCodec<UnitData_SO>::Read(j, shared, ctx, key)) return false;
        v = shared ? std::make_shared<UnitData_SO>(*shared) : nullptr;
        return true;
    }
    static Json Write(const std::shared_ptr<UnitData_SO>& v) {
        return SharedAssetCodec<UnitData_SO>::Write(v);
    }
};
}  // namespace engine

namespace {
// A subtitle stays this long after its line ends, so a short line can still be read.
constexpr float kSubtitleAfter = 1.0f;

// A voice with any flat share carries everywhere; a wholly positional one only within its reach.
bool Heard(const engine::AudioSource& src) {
    if (src.spatialBlend() < 1) return true;
    const engine::AudioListener* ear = engine::AudioListener::Active();
    return !ear || engine::Vector3::Distance(ear->node()->position(), src.node()->position()) <=
                       src.maxDistance();
}
using S = StudentController;
const bool kRegistered = engine::TypeRegistry::Component<S>("StudentController")
                             .Field("parallelStudent", &S::parallelStudent)
                             .Field("halo", &S::halo)
                             .Field("attribute", &S::attribute)
                             .Field("lookCameraHeight", &S::lookCameraHeight)
                             .Field("handRoot", &S::handRoot)
                             .Field("headRoot", &S::headRoot)
                             .Done();

// Sight needs the Unit layer, as its rays have to strike the student or the player, and it leaves
// out Glass. The ray for what lies ahead does the reverse: glass stops it, units do not.
const unsigned kSightMask = engine::Layers::Mask({"Ground", "Prop", "Unit"});
const unsigned kAheadMask = engine::Layers::Mask({"Ground", "Prop", "Glass"});

PlayerController* ThePlayer() {
    return dynamic_cast<PlayerController*>(BattleManager::Player.Get());
}

int Difficulty() {
    const ArchivesData_SO* a = ArchivesData_SO::playArchive();
    return a ? a->difficulty : 0;
}

std::string VectorText(engine::Vector3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Identifier and Name return references, so the empty answer needs an object that outlives the
// call.
const std::string kNone;
}  // namespace

float BodySizeOf(const StudentController& s) {
    return s.attribute && s.attribute->AttrCfg ? s.attribute->AttrCfg->size : 0.5f;
}

// ---- set-up ---------------------------------------------------------------------------------

void StudentController::Init() {
    if (!attribute) {
        engine::Log::Error(GetName() + ": student without a definition (attribute)");
        return;
    }
    BattleManager* bm = BattleManager::Instance();
    if (bm && std::none_of(bm->students.begin(), bm->students.end(),
                           [this](const NightUnitRef& r) { return r.Is(this); }))
        bm->students.emplace_back(this);
    attribute = std::make_shared<UnitData_SO>(*attribute);
    attribute->Init(this);
    if (RescueRecord::Rescued("Durnel")) attribute->speed *= 0.8f;
    // Each unit of startTime past 12 costs a quarter of the stamina, up to four of them: 12 leaves
    // all of it, 14 half, and 16 or later none.
    if (const OutpostData_SO* d = OutpostManager::UseData())
        stamina *= 1 - 0.25f * engine::Mathf::Clamp(static_cast<float>(d->startTime - 12), 0, 4);
    if (agent) agent->Warp(Pos());
    _fsm = CreateStuFsm(this);
    state = UnitState::GRAND;
    terror = terrorMax;
    SetSan(HasFlag(StuFlagEnum::Boss) ? 600 : 100);
    node()->SetLayerRecursive(engine::Layers::Unit);
    renderers = node()->GetComponentsInChildren<engine::MeshRenderer>(true);
    // A skill found by identifier is taken over and reset for her. If there is none, the blank
    // ownSkill_ stands in, so later calls through skill need no null test.
    skill = StudentSkillData::Find(Identifier());
    if (skill) {
        skill->stu = this;
        skill->ReSet();
    } else {
        ownSkill_ = StudentSkillData();
        skill = &ownSkill_;
    }
    if (!attribute->music.empty()) music = ResManager::LoadAudio(attribute->music, true);
    const OutpostData_SO* d = OutpostManager::UseData();
    const ArchivesData_SO* a = ArchivesData_SO::playArchive();
    // On difficulty 0, except on day 6, the entries in jumpCount give her a lower start: a count
    // of 3 takes San from 100 to 70.
    if (a && a->difficulty == 0 && !(d && d->day == 6)) {
        for (const auto& k : a->jumpCount.arr)
            if (k.key == Identifier()) SetSan(San() - 10.0f * k.value);
    }
}

const std::string& StudentController::Identifier() const {
    return attribute ? attribute->Identifier : kNone;
}

const std::string& StudentController::Name() const { return attribute ? attribute->name : kNone; }

float StudentController::JumpWaitTime() const {
    return attribute && attribute->AttrCfg ? attribute->AttrCfg->jumpWaitTime : 3;
}

bool StudentController::PrefersFurniture(const std::string& name) const {
    return attribute && attribute->AttrCfg &&
           Contains(attribute->AttrCfg->preferenceFurniture, name);
}

// A null argument or a missing configuration gives false here and in the three tests below, so the
// Patrol state can ask about a table with nothing on it.
bool StudentController::IsIgnore(const Prop_Base* prop) const {
    return prop && attribute && attribute->AttrCfg &&
           Contains(attribute->AttrCfg->ignoreProp, prop->propName);
}

bool StudentController::IsPreference(const Prop_Base* prop) const {
    return prop && attribute && attribute->AttrCfg &&
           Contains(attribute->AttrCfg->preferenceProp, prop->propName);
}

bool StudentController::IsPreference(const Furniture_Base* furn) const {
    return furn && PrefersFurniture(furn->FurnitureName());
}

bool StudentController::IsRelate(const Prop_Base* prop) const {
    return prop && attribute && attribute->AttrCfg &&
           (Contains(attribute->AttrCfg->taskProp, prop->propName) || IsPreference(prop));
}

// ---- properties -----------------------------------------------------------------------------

void StudentController::SetSan(float value) {
    // The old value makes rescue a matter of crossing zero: 10 to -5 calls Rescue, -5 to -8 does
    // not. san is stored first because Rescue looks for students who still have some left, and she
    // must not be among them.
    const float before = san;
    san = value;
    if (engine::Node* h = halo.get())
        for (auto* r : h->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            engine::PropertyBlock block;
            r->GetPropertyBlock(block);
            block.SetFloat("_Scale", value * 0.003f);
            r->SetPropertyBlock(block);
        }
    if (value <= 0 && before > 0) Rescue();
}

void StudentController::Rescue() {
    bool nightEnd = false;
    if (HasFlag(StuFlagEnum::Boss)) {
        DialogueLine::Show("噩梦...结束了", 5);
        PlayWnd::JumpToEnd();
        nightEnd = true;
    } else {
        engine::Log::Warning("拯救所有学生");  // a rescue is no error
        bool anyLeft = false;
        if (BattleManager* bm = BattleManager::Instance())
            for (const NightUnitRef& r : bm->students)
                if (auto* s = dynamic_cast<StudentController*>(r.Get()); s && s->San() > 0.1f)
                    anyLeft = true;
        if (!anyLeft) {
            DialogueLine::Show("你已拯救了所有学生", 5);
            PlayWnd::JumpToEnd();
            nightEnd = true;
        }
    }
    OutpostManager::InRescueStudent(this);
    // The farewell belongs to leaving, which becomes the twin if one can be made and stays this
    // student if not, so a failed template still ends in a goodbye.
    StudentController* leaving = this;
    if (GameRoot::NowGameType() == GameRoot::GameType::Terror && !parallelStudent.empty()) {
        engine::Node* n = ResManager::LoadTemplate(parallelStudent, true, Pos());
        auto* twin = n ? n->GetComponent<StudentController>() : nullptr;
        if (twin) {
            n->SetRotation(node()->rotation());
            n->SetParent(node()->parent());
            twin->Init();
            // The twin carries on with what the frightened look still holds.
            HandOverProp(twin);
            leaving = twin;
            // The frightened look goes at the end of the frame, never under its own tick.
            engine::Object::Destroy(node());
        } else {
            engine::Log::Error(GetName() + ": parallel template " + parallelStudent +
                               " could not be made");
            engine::Object::Destroy(n);
        }
    }
    Farewell(leaving);
    if (!nightEnd && !leaving->HasFlag(StuFlagEnum::Boss))
        DialogueLine::Show(leaving->Name() + "离开了", 3);
    // Both have to go, because the twin was added to the list by her own Init a moment ago. Empty
    // references are swept out on the way.
    if (BattleManager* bm = BattleManager::Instance())
        std::erase_if(bm->students, [this, leaving](const NightUnitRef& r) {
            return r.Is(this) || r.Is(leaving) || !r;
        });
}

void StudentController::SetSpeed(float value) {
    if (agent) agent->SetSpeed(value);
    if (anim) anim->SetFloat("Speed", value * 0.25f);
}

void StudentController::SetBaseSpeed(float value) {
    if (attribute) attribute->speed = value;
}

void StudentController::SetStamina(float value) {
    // Capped above but not below: with physicalMax 100, 130 becomes 100 while -250 stays. The
    // negative range measures exhaustion.
    stamina = attribute ? std::min(value, attribute->physicalMax) : value;
}

// Strictly below, so the exact -physicalMax that Teleporting sets does not count, and she can
// still take up an interest point after a jump.
bool StudentController::Exhausted() const { return attribute && stamina < -attribute->physicalMax; }

bool StudentController::Outline(bool state) {
    for (auto* r : renderers) {
        engine::PropertyBlock block;
        r->GetPropertyBlock(block);
        block.SetInt("_WhiteFocusOutline", state ? 1 : 0);
        r->SetPropertyBlock(block);
    }
    return state;
}

void StudentController::SetTargetPoint(engine::Vector3 point) {
    if (agent && agent->enabled()) agent->SetDestination(point);
    targetPoint = point;
    // Worked out at once and not left to the next tick, since AutoAnim may read it straight after.
    // Without an agent she never counts as arrived; with a disabled one the point is still stored
    // and compared.
    arrive = agent && engine::Vector3::Distance(Pos(), targetPoint) <= agent->stoppingDistance();
    PlayStep();
}

void StudentController::PlayStep() {
    if (!audio[0]) return;
    AudioPlayInfo info;
    info.path = InCrawl() ? "FootStep_02" : "FootStep_01";
    info.volume = InCrawl() ? 0.5f : 0.8f;
    info.source = audio[0];
    info.loop = true;
    info.space = 1;
    AudioManaqer::PlaySound(info);
}

// ---- perception -----------------------------------------------------------------------------

float StudentController::DetectionAngleScale(float angle) {
    angle = std::fmod(std::fabs(angle), 360.0f);
    if (angle > 180) angle = 360 - angle;
    if (angle <= 45) return 1;
    if (angle > 120) return 0.2f;
    const float t = angle * engine::Mathf::Deg2Rad;
    // Falls from 1 at 45 degrees to 0.2 at 120, meeting both flat parts almost exactly. At 90
    // degrees it is 0.19454 / 0.81 = 0.24, so a sight range of 10 shrinks to 2.4 at her side.
    // Angles over 180 were folded back above: 270 counts as 90.
    return 0.19454f / (0.81f * std::sin(t) - 0.536f * std::cos(t));
}

bool StudentController::CanLookPlayer() const {
    PlayerController* p = ThePlayer();
    if (!p || !attribute) return false;
    const engine::Vector3 mine = CenterPos(), his = p->CenterPos();
    const float sight = attribute->sightRange;
    if (engine::Vector3::HorizontalDistance(mine, his) > sight + 3) return false;
    if (p->State() == UnitState::Hiding) return false;
    if (p->InCrawl() != InCrawl()) return false;
    engine::RaycastHit hit;
    // A lit flashlight with a clear line to her gives him away whichever way she faces, so it is
    // tested before the angle. The limits above still hold: within sight + 3 in the plane, not
    // hiding, and both crawling or both upright.
    if (p->flashlightState &&
        engine::Physics::Raycast(his, (mine - his).normalized(), 35, kSightMask, hit, p->node()) &&
        hit.node && hit.node->GetComponentInParent<StudentController>() == this)
        return true;
    const engine::Vector3 to = his - mine;
    // Height counts in the distance but not in the angle, which is taken in the plane. The ray
    // comes last and must strike the player before anything else, so a wall or a prop between them
    // hides him.
    const float angle = engine::Vector3::Angle(Forward(), {to.x, 0, to.z});
    if (to.magnitude() >= DetectionAngleScale(angle) * sight) return false;
    return engine::Physics::Raycast(mine, to.normalized(), sight, kSightMask, hit, node()) &&
           hit.node && hit.node->GetComponentInParent<PlayerController>() == p;
}

// ---- actions --------------------------------------------------------------------------------

void StudentController::SetInterestPoint(AreaPoint* a, engine::Vector3 point) {
    // Stored even if she is too tired or busy to set out. The Move state's Enter looks at this
    // point before anything else, so she can still follow it when she next begins to travel.
    interestPoint = {a, point};
    engine::Log::Warning(Name() + "设置关注点" + (a ? a->areaBaseName : "null") + " 坐标" +
                         VectorText(point));
    if (Exhausted()) return;
    if (state == UnitState::GRAND || state == UnitState::PATROL || state == UnitState::Move)
        SetState(UnitState::Move);
}

// Jumps to targetPoint, so callers set that first. Smoke, flash and camera noise belong to the
// place she leaves and have to come before SetPos.
void StudentController::Teleporting() {
    ResManager::LoadTemplate("Fx/Smoke", true, Pos());
    if (AreaPoint* a = Area()) a->SetFlash(attribute->mysterious * 0.4f);
    if (BattleManager::ViewPad) {
        AudioPlayInfo info;
        info.path = "CameraFailure";
        info.vector = Pos();
        info.space = 1;
        AudioManaqer::PlaySound(info);
    }
    if (!crazy) SetStamina(-attribute->physicalMax);
    SetPos(targetPoint);
    PlayAudio(UnitAudioState::AVOID, BattleManager::BlackOut() ? 0 : 0.8f, true);
    // Looked up from the new position at once: the crawl flag depends on the room, and the
    // animation chosen after the jump depends on the flag.
    area = BattleManager::WhereArea(this);
    SetInCrawl(area && area->IsPipe());
}

void StudentController::LookCamera() {
    AreaPoint* a = Area();
    Furniture_Camera* cam = a ? a->furnCamera.Get() : nullptr;
    if (!cam) return;
    // Kept so that UnLookCamera can put her back. The agent is switched off before the node is
    // moved, because an active one would go on steering her position.
    lookCameraPos = Pos();
    if (agent) agent->SetEnabled(false);
    PlayAnim("Empty");
    engine::Node* c = cam->node();
    // Places her 0.95 in front of the camera and lower by lookCameraHeight; the next line turns
    // her to face against its direction, into the lens.
    node()->SetPosition(c->position() + c->forward() * 0.95f - c->up() * lookCameraHeight);
    LookAt(node()->position() - c->forward());
    inLookCamera = true;
    cam->LockCamera = true;
    skill->LookCamera();
}

void StudentController::UnLookCamera() {
    node()->SetPosition(lookCameraPos);
    // The agent was off while the node was moved, so it is enabled and then warped to the restored
    // place, to have both agree before she walks again.
    if (agent) {
        agent->SetEnabled(true);
        agent->Warp(lookCameraPos);
    }
    node()->SetRotation(
        engine::Quaternion::Euler(0, static_cast<float>(engine::Random::Range(0, 360)), 0));
    inLookCamera = false;
    if (AreaPoint* a = Area())
        if (Furniture_Camera* cam = a->furnCamera.Get()) cam->LockCamera = false;
    PlayAnim("Grand");
}

void StudentController::AutoAnim() {
    if (arrive)
        PlayAnim(InCrawl() ? "Grand_Crawl" : "Grand");
    else
        PlayAnim(InCrawl() ? "Crawl" : "Move");
}

void StudentController::Farewell(StudentController* student) {
    if (!student) return;
    student->SetState(UnitState::Show);
    student->PlayAnim("Farewell");
    student->PlayAudio(UnitAudioState::Flee, 0, true);
    // The timers hold a handle and test it, because she may be destroyed before they fire. Smoke
    // comes after 1, removal after 5.
    engine::Handle<StudentController> who = student;
    GameRoot::CreateTimer(
        [who] {
            if (StudentController* s = who.Get())
                ResManager::LoadTemplate("Fx/Smoke2", true, s->Pos());
        },
        1, 1, nullptr, student);
    GameRoot::CreateTimer(
        [who] {
            StudentController* s = who.Get();
            if (!s) return;
            s->DropProp();
            if (BattleManager* bm = BattleManager::Instance())
                std::erase_if(bm->students, [s](const NightUnitRef& r) { return r.Is(s) || !r; });
            engine::Object::Destroy(s->node());
        },
        5, 1, nullptr, student);
}

// ---- voice ----------------------------------------------------------------------------------

const KVP<std::string, std::string>* StudentController::GetAudio(UnitAudioState type) const {
    if (!attribute || !attribute->AudioCfg) return nullptr;
    const auto* lines = (*attribute->AudioCfg)[type];
    if (!lines || lines->empty()) return nullptr;
    return &(*lines)[Tool::RandomInt(0, static_cast<int>(lines->size()))];
}

std::shared_ptr<const engine::AudioClip> StudentController::PlayAudio(UnitAudioState type,
                                                                      float space, bool compulsory,
                                                                      bool dialogue) {
    const KVP<std::string, std::string>* line = GetAudio(type);
    if (!line) return nullptr;
    // Comes before the repeat test, so a line of dialogue is shown even when its voice is held
    // back.
    if (dialogue && !line->value.empty()) DialogueLine::Show(line->value, 5);
    auto clip = ResManager::LoadAudio(line->key, true);
    // The same type twice running is silenced unless compulsory: of two Move calls in a row, the
    // second stays mute. A missing clip ends an ordinary call here; a compulsory one goes on and
    // gets no source back, which keeps clip->length() below from being reached.
    if (!compulsory && (!clip || type == lastStudentAudioState)) return nullptr;
    lastStudentAudioState = type;
    const engine::AudioSource* src = PlayAudio(clip, space);
    // Her words stay on screen while she speaks, where the player hears her; a line already shown
    // as dialogue is not repeated.
    if (src && !dialogue && Heard(*src))
        Subtitle::Show(attribute->name, line->value, clip->length() + kSubtitleAfter);
    return clip;
}

engine::AudioSource* StudentController::PlayAudio(
    const std::shared_ptr<const engine::AudioClip>& clip, float space) {
    if (!clip) return nullptr;
    engine::AudioSource* src = FreeAS();
    if (!src) return nullptr;
    src->SetSpatialBlend(space);
    src->SetClip(clip);
    src->Play();
    return src;
}

engine::AudioSource* StudentController::FreeAS(int index) const {
    if (index >= 0) {
        if (index < static_cast<int>(audio.size()) && audio[index]) return audio[index].Get();
        return audio[0].Get();
    }
    engine::AudioSource* longest = nullptr;
    // Slot 0 carries the footsteps and is the last resort. An idle source wins; if all are busy,
    // the one furthest into its clip is cut, so of two at 2 and 5 seconds the second is taken.
    for (size_t i = 1; i < audio.size(); ++i) {
        engine::AudioSource* s = audio[i].Get();
        if (!s) continue;
        if (!s->isPlaying()) return s;
        if (!longest || s->time() > longest->time()) longest = s;
    }
    return longest ? longest : audio[0].Get();
}

// ---- rhythms --------------------------------------------------------------------------------

void StudentController::LoginFrame() {
    if (!attribute || !_fsm) return;
    PlayerController* p = ThePlayer();
    // Step 1. Steps sound while a path is left to walk.
    if (agent && agent->enabled()) {
        AreaPoint* a = Area();
        SetInCrawl(a && a->IsPipe());
        if (agent->remainingDistance() > agent->stoppingDistance())
            PlayStep();
        else if (audio[0])
            audio[0]->Stop();
    }
    // Step 2. What lies just ahead.
    if (state != UnitState::Hiding && state != UnitState::Show) LookAhead();
    // Step 3. Arrival.
    const bool was = arrive;
    arrive = agent && engine::Vector3::Distance(Pos(), targetPoint) <= agent->stoppingDistance();
    if (arrive && !was && audio[0]) audio[0]->Stop();
    // Step 4. The flashlight.
    inFlashLight = p && p->flashlightState && p->CanLookStu(this);
    // Sent on every tick she is lit, not just when the light first finds her, so listeners must
    // bear repeats.
    if (inFlashLight) EventManager::Trigger<StudentController*>("FlashLight_Stu", this);
    // Step 5. A door in the way is worked, once: an open or locked one is not tried every tick.
    if (auto* door = dynamic_cast<Furniture_Door*>(OperateFurniture());
        door && pickCD <= 0 && door->CanOperate(this))
        door->Handle(this);
    // Step 6. Fright.
    if (terror <= 0 && state != UnitState::Flee) SetState(UnitState::Flee);
    // Step 7. Her stare into the camera drains whoever watches.
    if (p && inLookCamera && MapRoot::NowArea() && MapRoot::NowArea() == Area() &&
        !RescueRecord::Rescued("Brackle"))
        p->ReduceSan(0.14f);
}

void StudentController::LookAhead() {
    // Cleared first, so that an empty view does not keep the furniture of the last tick.
    // LoginFrame tries the door after this call because it works on what was found here.
    SetOperateFurniture(nullptr);
    const engine::Vector3 head = CenterPos(), fwd = Forward(), up = node()->up() * 0.5f;
    const engine::Vector3 dirs[] = {fwd - up, fwd, fwd + up};
    // Low, level, then high. The first ray to strike anything within 4 ends the search, and if
    // that was no furniture the result is null.
    for (const engine::Vector3& d : dirs) {
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(head, d.normalized(), 4, kAheadMask, hit, node())) continue;
        auto* furn = hit.node ? hit.node->GetComponentInParent<Furniture_Base>() : nullptr;
        if (furn && furn->Flag(FurnitureFlag::AutoOperate)) furn->Handle(this);
        SetOperateFurniture(furn);
        return;
    }
}

void StudentController::Second() {
    if (!attribute || !_fsm) return;
    noThreat -= 1;
    if (!BattleManager::Outage() && PlayWnd::Hour24() <= 17) skill->Second();
    skill->PassiveSecond();
    showSkillCool = skill->skillCool;
    // Two calls count up and the third looks the area up again, which bounds how long an outdated
    // room can stay on record.
    if (areaCount >= 2) {
        areaCount = 0;
        area = BattleManager::UpdateArea(this, area.Get());
    } else {
        ++areaCount;
    }
    if (attribute->AttrCfg && attribute->AttrCfg->terrorType == StuTerrorEnum::Monitor) {
        const bool watched = MapRoot::NowArea() && MapRoot::NowArea() == Area();
        // Being watched wears her down, more slowly with resistance and difficulty: resistance 5
        // and difficulty 10 give -100 / 20, so -5 a call, while unwatched she regains 10. The
        // floor of -1 still lets LoginFrame see 0 or less and start the flight.
        terror += watched ? -100 / (attribute->resistance + 10 + 0.5f * Difficulty()) : 10;
        terror = engine::Mathf::Clamp(terror, -1, 100);
    }
}

void StudentController::OnDestroy() {
    UnitController::OnDestroy();
    if (BattleManager* bm = BattleManager::Instance())
        std::erase_if(bm->students, [this](const NightUnitRef& r) { return r.Is(this) || !r; });
    // Another student with the same identifier may have claimed the skill in her own Init since
    // then, so it is released only if it still points to this one.
    if (skill && skill->stu.Get() == this) skill->stu.Reset();
}

engine::Json StudentController::TraceState() {
    // Without a battle the array stays empty; a student whose area is unknown gets a null for it.
    engine::Json list = engine::Json::Array();
    BattleManager* bm = BattleManager::Instance();
    if (!bm) return list;
    for (const NightUnitRef& r : bm->students) {
        auto* s = dynamic_cast<StudentController*>(r.Get());
        if (!s) continue;
        engine::Json o = engine::Json::Object();
        o.set("id", s->Identifier());
        o.set("state", EnumText<UnitState>::Name(s->state));
        AreaPoint* a = s->Area();
        o.set("area", a ? engine::Json(a->areaBaseName) : engine::Json());
        const engine::Vector3 p = s->Pos();
        engine::Json pos = engine::Json::Array();
        for (float v : {p.x, p.y, p.z}) pos.push_back(engine::Json(Tool::Round(v, 2)));
        o.set("pos", pos);
        o.set("san", Tool::Round(s->San(), 2));
        o.set("stamina", Tool::Round(s->Stamina(), 2));
        list.push_back(o);
    }
    return list;
}
