/*
 * Gives particular students their own behaviour through a table of records found by identifier,
 * each holding a cooldown, a working value, a ride flag and optional hooks. The member functions
 * run a hook if it is set; otherwise they do nothing more, or answer false. skillCool has no
 * floor, so several hooks read a negative value as readiness or as a growing chance. Most hooks
 * use r.stu unchecked, so a record must be bound to its student before it runs. FlashBack starts a
 * ride on the player's back, and InFlashBack carries it on until she kills or lets go.
 */
#include "units/StudentSkillData.h"

#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/nav/NavMeshAgent.h"
#include "framework/ArchivesData_SO.h"
#include "framework/Seam.h"
#include "framework/Tool.h"
#include "furniture/Furniture_Base.h"
#include "furniture/Furniture_Camera.h"
#include "furniture/Furniture_Data.h"
#include "furniture/Prop_Base.h"
#include "furniture/TabletControl.h"
#include "map/AreaPoint.h"
#include "map/AudioManaqer.h"
#include "map/BattleManager.h"
#include "map/MapRoot.h"
#include "ui/PlayWnd.h"
#include "units/DialogueLine.h"
#include "units/PlayerController.h"
#include "units/StudentController.h"

namespace {

using R = StudentSkillData;

PlayerController* ThePlayer() {
    return dynamic_cast<PlayerController*>(BattleManager::Player.Get());
}

// The result holds no nulls: a reference that resolves to nothing, or to another kind of unit,
// fails the cast and is left out. Without a BattleManager it is empty.
std::vector<StudentController*> NightStudents() {
    std::vector<StudentController*> out;
    if (BattleManager* bm = BattleManager::Instance())
        for (const NightUnitRef& r : bm->students)
            if (auto* s = dynamic_cast<StudentController*>(r.Get())) out.push_back(s);
    return out;
}

// A negative chance never fires.
bool Chance(float p) { return p > 0 && Tool::Random01(p); }

// False for a null unit, so the result of ThePlayer can be passed in unchecked.
bool Carries(const UnitController* u, const char* item) {
    return u && Prop_Base::IsTargetProp(u->CarriedProp(), item);
}

int Mysterious(const StudentController* s) {
    return static_cast<int>(s->attribute->AttrCfg->E_mysterious);
}

bool Resting(const StudentController* s) {
    return s->State() == UnitState::GRAND || s->State() == UnitState::PATROL;
}

// Resting or patrolling students of her room with a lower mysterious grade run from her.
void FrightenWeaker(const StudentController* s) {
    for (StudentController* o : NightStudents())
        if (o != s && o->Area() && o->Area() == s->Area() && Resting(o) &&
            Mysterious(o) < Mysterious(s))
            o->SetState(UnitState::Flee);
}

void LoseSan(StudentController* s, float value) { s->SetSan(s->San() - value); }

// Back under the map's student root, keeping where she is.
void LetGoOfBack(StudentController* s) {
    MapRoot* map = MapRoot::Instance();
    engine::Node* root = map ? map->studentRoot.get() : nullptr;
    s->node()->SetParent(root, true);
    // FlashBack switched the agent off for the ride, so it comes back on only once she has left
    // the player's back.
    if (s->agent) s->agent->SetEnabled(true);
}

// ---- Cressel: she fades by herself, and goes quiet while she rests.

void CresselPassive(R& r) { LoseSan(r.stu.Get(), 0.32f + 0.12f * std::floor(R::Diff() * 0.5f)); }

bool CresselMute(R& r, bool on) {
    if (engine::AudioSource* first = r.stu->FreeAS(0)) first->SetEnabled(on);
    // The hook only switches the sound, so it gives the same answer as a record with no hook.
    return false;
}

// ---- Tavrin: the cold wears her down; low, she rages unless she hugs her pillow.

void TavrinPassive(R& r) {
    StudentController* s = r.stu.Get();
    UnitData_SO& d = *s->attribute;
    if (s->San() >= 50 && s->Area() && s->Area()->inAirCond) {
        LoseSan(s, 0.5f);
        s->SetStamina(s->Stamina() - 0.15f * d.physicalRe);
    }
    // San is read again because the cold may just have taken it below 50; the low stage then
    // starts in this same call.
    if (s->San() >= 50) return;
    LoseSan(s, 0.5f);
    // `angle` marks the rage: on hard nights the 999 cooldown runs out before 6 AM, and a second
    // rage would double her speed again.
    if (r.skillCool > 0 || r.angle > 0 || Carries(s, "Pillow")) return;
    DialogueLine::Show(s->Name() + "发狂了，现在千万不要靠近她", 5);
    r.skillCool = 999;
    r.angle = 1;
    // These changes go to her own copy of the definition, so other students keep their values.
    // ReSet clears the mark in angle but does not undo them.
    d.attackMinCount = d.attackMaxCount = 99;
    d.sightRange = 3;
    d.speed *= 2;
    d.attackSpeed *= 2;
    d.resistance += 5;
}

void TavrinSecond(R& r) {
    if (r.stu->San() < 50) FrightenWeaker(r.stu.Get());
}

// ---- Orsine: rested, she goes to cook.

bool OrsineGrandEnd(R& r) {
    if (r.skillCool > 0) return false;
    for (AreaPoint* a : BattleManager::AreaPoint())
        for (const auto& h : a->checkPoint)
            if (Furniture_Base* f = h.Get();
                f && f->cfg && f->cfg->furnitureName == "CookingBench") {
                engine::Node* n = f->node();
                // One unit in front of the bench along its forward direction, not the bench's own
                // position. The first bench found in area order is taken.
                r.stu->SetInterestPoint(a, n->position() + n->forward());
                return true;
            }
    return false;  // no bench tonight: she rests on
}

// ---- Lindow and Brannock: riders on the player's back.

bool RiderGrandEnd(R& r) { return R::FlashBack(r); }

void RiderPassive(R& r) {
    if (r.InSkill) R::InFlashBack(r);
}

// ---- Pellard and Brackle: camera breakers.

void PellardSecond(R& r) {
    // The chance grows as the cooldown runs below zero: at -10 it is 0.3, while a positive
    // cooldown gives a negative chance, which never fires.
    if (Chance(-0.03f * r.skillCool)) R::DisruptMonitor(r, true);
}

void BreakWatchedCamera(R& r) {
    if (!BattleManager::Outage() && r.skillCool < 0 && Tool::Random01(0.5f))
        R::DisruptMonitor(r, true);
}

// In the dark she keeps counting down, since her active hook is off then.
void BracklePassive(R& r) {
    if (!BattleManager::Outage()) return;
    r.skillCool -= 1 + 0.33f * R::Diff();
    if (Chance(-0.03f * r.skillCool)) R::DisruptMonitor(r, true);
}

// Fleeing brings the next break closer. From 20 she lands at -25; in an outage at difficulty 0 the
// next passive call makes that -26, a chance of 0.78.
void BrackleFlee(R& r) { r.skillCool -= 45; }

// ---- Corvane: others run from her; chasing and resting wear her down.

void CorvanePassive(R& r) {
    StudentController* s = r.stu.Get();
    FrightenWeaker(s);
    // Tested after FrightenWeaker, so a blackout spares her the San loss but weaker students still
    // run.
    if (BattleManager::BlackOut()) return;
    if (s->State() == UnitState::Chase)
        LoseSan(s, 3.34f);
    else if (s->State() == UnitState::GRAND)
        LoseSan(s, 0.37f);
}

// ---- Pexley: she feeds on the night's power while she rests.

void PexleyFlee(R& r) { LoseSan(r.stu.Get(), 20); }

bool PlaysGameMachine(const StudentController* s) {
    const Furniture_Base* f = s->OperateFurniture();
    return f && f->cfg && f->cfg->furnitureName == "GameMachine";
}

void PexleyPassive(R& r) {
    StudentController* s = r.stu.Get();
    for (StudentController* o : NightStudents()) {
        if (o == s || !o->Area() || o->Area() != s->Area()) continue;
        if (o->Identifier() == "Quillet" || (o->Identifier() == "Velquin" && PlaysGameMachine(o)))
            o->SetState(UnitState::Flee);
    }
}

void PexleySecond(R& r) {
    StudentController* s = r.stu.Get();
    if (r.skillCool >= 0 || s->State() != UnitState::GRAND) return;
    if (s->San() < 100) s->SetSan(s->San() + 2);
    // The San gain stops at 100, but the power cost and this cooldown apply regardless. At
    // difficulty 0 the next drain comes on the 21st call, since the cooldown must be below zero,
    // not at it.
    r.skillCool = 20;
    PlayWnd::CostPower(100, "Image/" + s->attribute->customIcon);
    s->PlayAudio(UnitAudioState::Other1, 0);
}

// ---- Velquin: a message on the tablet, and woe if it goes unanswered. `angle` counts the
// seconds since it arrived.

void VelquinSecond(R& r) {
    StudentController* s = r.stu.Get();
    TabletControl* tablet = Seam<TabletControl>::Get();
    // Zero means no message is waiting. The count starts at 1 on arrival, so the 20th call after
    // it reaches 21 and she loses patience. Clearing it here also keeps an answer in that same
    // call from counting.
    if (r.angle > 0 && ++r.angle > 20) {
        r.angle = 0;
        PlayerController* p = ThePlayer();
        AreaPoint* where = p ? p->Area() : nullptr;
        if (tablet) {
            tablet->OpenRader();
            tablet->OpenBroadcast(where);
        }
        s->PlayAudio(UnitAudioState::Other2, 0);
        if (where) {
            s->SetTargetPoint(where->RandomEntryPoint());
            s->Teleporting();
        }
        DialogueLine::Show("Velquin很生气，后果很严重！", 3);
    }
    if (r.angle > 0 && tablet && tablet->PingloomValue() >= 1) {
        r.angle = 0;
        LoseSan(s, 30);
        s->PlayAudio(UnitAudioState::Other3, 0);
    }
    // Comes last so that a new message is not counted in the call that sends it.
    if (r.skillCool < 0 && s->State() == UnitState::GRAND) {
        // Outlasts the 20-call wait: at difficulty 3 the cooldown falls 1.99 a call and takes 46
        // calls to pass zero, so the old message is settled before the next.
        r.skillCool = 90;
        if (tablet) tablet->ReceivePingloom();
        r.angle = 1;
        s->PlayAudio(UnitAudioState::Other1, 0);
        DialogueLine::Show("Pingloom有新消息", 5);
    }
}

// ---- Vetch: she comes for the light the player carries.

void VetchSecond(R& r) {
    StudentController* s = r.stu.Get();
    PlayerController* p = ThePlayer();
    // Carries is false without a player, so p needs no check below. The cooldown restarts at 0 and
    // must pass -15, which takes 16 calls at difficulty 0 and 10 at difficulty 2.
    if (!Carries(p, "Sunmote") || r.skillCool >= -15) return;
    r.skillCool = 0;
    s->SetInterestPoint(p->Area(), p->Pos());
    if (R::Diff() >= 2) {
        s->attribute->resistance += 1;
        s->attribute->speed += 0.1f;
    }
    s->PlayAudio(UnitAudioState::Other1, 0);
}

// ---- Durnel: calmed, she freezes; stared at, she shrinks.

void DurnelPassive(R& r) {
    StudentController* s = r.stu.Get();
    // Sets the value instead of subtracting, so repeated calls do not add up: a physicalMax of 100
    // asks for -50 each time.
    if (s->noThreat > 0) s->SetStamina(-0.5f * s->attribute->physicalMax);
    PlayerController* p = ThePlayer();
    if (!p || p->State() != UnitState::GRAND) return;
    // Being in the same room or within 3 is enough. Two units in no room do not count as sharing
    // one, so only distance can bring them together.
    if ((!s->Area() || s->Area() != p->Area()) && Tool::LoginDis(p->Pos(), s->Pos()) > 3) return;
    engine::Vector3 facing = p->node()->forward(), toHer = s->Pos() - p->Pos();
    // Height is dropped so that looking up or down, or standing on another level, does not change
    // the angle.
    facing.y = toHer.y = 0;
    if (engine::Vector3::Angle(facing, toHer) >= 25 || !s->CanLookPlayer()) return;
    // A stare renews a short calm to 3 but leaves a longer one alone: 0 becomes 3, 6 stays 6. The
    // stamina effect above follows on the next call.
    if (s->noThreat < 4) s->noThreat = 3;
    LoseSan(s, 1);
}

std::map<std::string, StudentSkillData> BuildDic() {
    std::map<std::string, StudentSkillData> d;
    // References into a std::map stay valid while more entries are added, so each record can be
    // filled in after it is placed.
    StudentSkillData& cressel = d.emplace("Cressel", StudentSkillData(0)).first->second;
    // The difficulty is halved and floored, so her loss rises only at even steps: 0.32 at 0 and 1,
    // 0.44 at 2 and 3.
    cressel._PassiveSecond = CresselPassive;
    cressel._GrandStart = [](R& r) { return CresselMute(r, false); };
    cressel._GrandEnd = [](R& r) { return CresselMute(r, true); };

    StudentSkillData& tavrin = d.emplace("Tavrin", StudentSkillData(0)).first->second;
    tavrin._PassiveSecond = TavrinPassive;
    tavrin._Second = TavrinSecond;

    d.emplace("Orsine", StudentSkillData(60)).first->second._GrandEnd = OrsineGrandEnd;

    for (const char* rider : {"Lindow", "Brannock"}) {
        StudentSkillData& r = d.emplace(rider, StudentSkillData(100)).first->second;
        r._GrandEnd = RiderGrandEnd;
        r._PassiveSecond = RiderPassive;
    }

    StudentSkillData& pellard = d.emplace("Pellard", StudentSkillData(0)).first->second;
    pellard._Second = PellardSecond;
    pellard._LookCamera = BreakWatchedCamera;

    StudentSkillData& brackle = d.emplace("Brackle", StudentSkillData(0)).first->second;
    brackle._PassiveSecond = BracklePassive;
    brackle._FillStart = BrackleFlee;
    brackle._LookCamera = BreakWatchedCamera;

    d.emplace("Corvane", StudentSkillData(0)).first->second._PassiveSecond = CorvanePassive;

    StudentSkillData& pexley = d.emplace("Pexley", StudentSkillData(10)).first->second;
    pexley._FillStart = PexleyFlee;
    pexley._PassiveSecond = PexleyPassive;
    pexley._Second = PexleySecond;

    d.emplace("Velquin", StudentSkillData(90)).first->second._Second = VelquinSecond;
    d.emplace("Vetch", StudentSkillData(0)).first->second._Second = VetchSecond;
    d.emplace("Durnel", StudentSkillData(0)).first->second._PassiveSecond = DurnelPassive;
    return d;
}

}  // namespace

// Built on first use and kept until the program ends, so cooldowns and marks stay in the records
// until ReSet or a hook changes them.
std::map<std::string, StudentSkillData>& StudentSkillData::dic() {
    static std::map<std::string, StudentSkillData> table = BuildDic();
    return table;
}

// Uses find because operator[] would add an empty record for an unknown identifier. The caller
// gets a pointer to the table's own record, not a copy.
StudentSkillData* StudentSkillData::Find(const std::string& identifier) {
    auto it = dic().find(identifier);
    return it == dic().end() ? nullptr : &it->second;
}

float StudentSkillData::Diff() {
    const ArchivesData_SO* a = ArchivesData_SO::playArchive();
    return a ? static_cast<float>(a->difficulty) : 0.0f;
}

bool StudentSkillData::FlashBack(StudentSkillData& r) {
    StudentController* s = r.stu.Get();
    PlayerController* p = ThePlayer();
    if (!s || !p || r.skillCool > 0) return false;
    engine::Node* back = p->backRoot.get();
    // One rider at a time: a node already on the player's back keeps the next one off.
    if (!back || back->childCount() > 0) return false;
    if (!Chance(s->attribute->mysterious / 15 - r.skillCool / 100)) return false;
    if (p->State() == UnitState::Hiding || p->State() == UnitState::Show) return false;
    const Prop_Base* item = p->CarriedProp();
    const auto& harmless = s->attribute->AttrCfg->noThreatProp;
    // Empty hands or an item on her noThreatProp list let her climb on; any other item keeps her
    // off.
    if (item && std::find(harmless.begin(), harmless.end(), item->propName) == harmless.end())
        return false;
    s->SetState(UnitState::Show);
    // Must go off before she is attached, or the agent would go on steering a node that should now
    // move with the player.
    if (s->agent) s->agent->SetEnabled(false);
    s->node()->SetParent(back, false);
    s->node()->SetLocalPosition(engine::Vector3::zero());
    s->node()->SetLocalEulerAngles({-90, 90, 0});
    r.skillCool = 0;
    // Keeps the player's heading at the start of the ride; InFlashBack measures every later turn
    // against it.
    r.angle = p->node()->localEulerAngles().y;
    DialogueLine::Show(std::string("你感到后背一阵恶寒...") + (Diff() < 2 ? " (不要转身)" : ""), 5);
    r.InSkill = true;
    AudioPlayInfo info;
    info.path = "TerrorSound0";
    AudioManaqer::PlaySound(info);
    return true;
}

void StudentSkillData::InFlashBack(StudentSkillData& r) {
    StudentController* s = r.stu.Get();
    PlayerController* p = ThePlayer();
    if (!s || !p) return;
    p->ReduceSan(1);
    // How far he has turned from where he faced when she climbed on, in -180..180.
    const float d = std::remainder(r.angle - p->node()->localEulerAngles().y, 360.0f);
    // The allowed turn shrinks with difficulty, from 130 degrees at 0 to 100 at 3. The remainder
    // above keeps the wrap at 360 harmless: from 350 to 10 counts as 20 degrees, not 340.
    const float limit = 130 - 10 * Diff();
    if (d < -limit || d > limit) {
        LetGoOfBack(s);
        BattleManager::JumpKill(s, DeathMode::Assassin);
        r.InSkill = false;
    }
    // She never lets go while the player is in JUMP. Otherwise each call has a 0.15 chance, so a
    // ride lasts about seven calls on average.
    if (p->State() == UnitState::JUMP || !Tool::Random01(0.15f)) return;
    LetGoOfBack(s);
    r.skillCool = 90;
    std::vector<AreaPoint*> elsewhere;
    for (AreaPoint* a : BattleManager::AreaPoint())
        if (a != p->Area()) elsewhere.push_back(a);
    // With no room but the player's, she stays where she was let go.
    if (AreaPoint* a = elsewhere.empty() ? nullptr : Tool::RandomTake(elsewhere)) {
        // Every start point of the room taken gives the origin; an entry point is free then.
        engine::Vector3 point = a->RandomPoint();
        if (point == engine::Vector3::zero()) point = a->RandomEntryPoint();
        s->SetPos(point);
    }
    s->SetState(UnitState::GRAND);
    DialogueLine::Show("你感到背后的凉意消失了", 5);
    r.InSkill = false;
}

void StudentSkillData::DisruptMonitor(StudentSkillData& r, bool cd) {
    StudentController* s = r.stu.Get();
    AreaPoint* a = s ? s->Area() : nullptr;
    Furniture_Camera* cam = a ? a->furnCamera.Get() : nullptr;
    if (!cam) return;
    // Spent only once a camera is found, so in a room without one she stays ready and her chance
    // keeps growing.
    if (cd) r.skillCool = 90;
    cam->Handle(s);
}

void StudentSkillData::Second() {
    // Lowered before the hook, which therefore sees the new value. Difficulty speeds it up: 1 a
    // call at 0, 1.99 at 3.
    skillCool -= 1 + 0.33f * Diff();
    if (_Second) _Second(*this);
}

void StudentSkillData::PassiveSecond() {
    if (_PassiveSecond) _PassiveSecond(*this);
}

bool StudentSkillData::GrandStart() { return _GrandStart && _GrandStart(*this); }

bool StudentSkillData::GrandEnd() { return _GrandEnd && _GrandEnd(*this); }

void StudentSkillData::LookCamera() {
    if (_LookCamera) _LookCamera(*this);
}

void StudentSkillData::FillStart() {
    if (_FillStart) _FillStart(*this);
}

void StudentSkillData::ReSet() {
    // Its meaning depends on the record: a rage mark, a message timer or a starting heading. Zero
    // clears the first two, and FlashBack sets the third anew.
    angle = 0;
    InSkill = false;
    skillCool = baseSkillCool;
}
