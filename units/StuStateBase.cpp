/*
 * Gives student states their common machinery: named countdowns, events that act only while the
 * state is active, and guarded changes of state. Enter restarts the countdowns and LoginFrame
 * takes 0.1 off them; Trans asks the matching entry in Condition before it changes anything. The
 * checks for cold, light and noise all wear down unit->terror. UnInit has to run before a state
 * goes away, because the event handlers hold its pointer.
 */
#include "units/StuStateBase.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMeshAgent.h"
#include "framework/ArchivesData_SO.h"
#include "framework/FsmSystem.h"
#include "framework/Tool.h"
#include "furniture/Furniture_Base.h"
#include "furniture/Furniture_Door.h"
#include "furniture/Prop_Base.h"
#include "map/AreaPoint.h"
#include "map/BattleManager.h"
#include "units/PlayerController.h"
#include "units/RescueRecord.h"
#include "units/StudentController.h"

StuStateBase::StuStateBase(StudentController* student, UnitState id, bool canTerror)
    : Unit_State_Base<UnitState>(id),
      unit(student),
      attribute(student->attribute.get()),
      canTerror(canTerror) {
    AddEvent<StudentController*>("FlashLight_Stu", [this](StudentController* s) { HaveFlash(s); });
    AddEvent<WaveInfo>("Wave_Stu", [this](WaveInfo w) { HaveWave(w); });
    AddCounter("flash", 0.1f, [this] {
        // A hit of light clears canFlash, and it is set again only when a check finds the student
        // out of the beam, so one long exposure counts once.
        if (!unit->inFlashLight) canFlash = true;
        SetCounter("flash", 0.1f);
    });
    Condition[UnitState::KILL] = [this] { return CanJump(); };
    // Chasing needs noThreat below zero; a student flagged NoThreat also needs the player's sanity
    // under 30.
    Condition[UnitState::Chase] = [this] {
        PlayerController* p = Player();
        return unit->noThreat < 0 &&
               (!unit->HasFlag(StuFlagEnum::NoThreat) || (p && p->San() < 30));
    };
}

const engine::Object* StuStateBase::owner() const { return unit; }

void StuStateBase::AddCounter(const std::string& name, float time, std::function<void()> inZero,
                              std::function<void()> inSet) {
    Counters c;
    c.startTime = c.nowTime = time;
    c.inZero = std::move(inZero);
    c.inSet = std::move(inSet);
    countersDic.emplace(name, std::move(c));
}

void StuStateBase::AddEvent(const std::string& name, std::function<void()> action) {
    // The key joins this state with the event name, so several states can listen to one event and
    // each removes only its own handler.
    const EventKey key{this, "state:" + name};
    EventManager::Add(
        name, key,
        [this, action] {
            if (IsAction()) action();
        },
        owner());
    removers.push_back([name, key] { EventManager::Remove(name, key); });
}

void StuStateBase::UnInit() {
    for (auto& r : removers) r();
    removers.clear();
}

float StuStateBase::operator[](const std::string& name) const {
    auto it = countersDic.find(name);
    // An unknown name reads as 0, the same as a countdown that has run out.
    return it == countersDic.end() ? 0 : it->second.Time();
}

void StuStateBase::SetCounter(const std::string& name, float value) {
    auto it = countersDic.find(name);
    if (it != countersDic.end()) it->second.SetTime(value);
}

bool StuStateBase::Trans(UnitState id) {
    auto c = Condition.find(id);
    // A state without a guard may be entered freely. False means the guard refused and nothing
    // changed.
    if (c != Condition.end() && !c->second()) return false;
    unit->SetState(id);
    return true;
}

void StuStateBase::Enter(UnitState) {
    unit->SetSpeed(attribute->speed);
    for (auto& [name, c] : countersDic) c.Restart();
}

void StuStateBase::LoginFrame() {
    // Counters set from an inZero may be re-armed within the walk; every one sees one step.
    for (auto& [name, c] : countersDic)
        if (c.Time() >= 0) c.SetTime(c.Time() - 0.1f);
}

bool StuStateBase::IsAction() { return unit->node()->activeInHierarchy() && unit->State() == _id; }

bool StuStateBase::CanSwitch() { return unit->arrive; }

bool StuStateBase::Chance(float value, float max) {
    // The share is value out of max: 3 of 10 is true about 30 percent of the time, and 0 never is.
    return engine::Random::Range(0.0f, max) < value;
}

float StuStateBase::StoredDiff() {
    const ArchivesData_SO* a = ArchivesData_SO::playArchive();
    return a ? static_cast<float>(a->difficulty) : 0.0f;
}

int StuStateBase::Diff() { return static_cast<int>(StoredDiff()); }

PlayerController* StuStateBase::Player() {
    return dynamic_cast<PlayerController*>(BattleManager::Player.Get());
}

bool StuStateBase::IsHunter() const { return BattleManager::Hunter() == unit; }

UnitState StuStateBase::OldId() const { return _fsm ? _fsm->OldId() : _id; }

// The stored wave is a copy, so its live counterpart is found by place, within 0.5 units, and that
// one's remaining time decides. A wave no longer in the list has expired.
bool StuStateBase::Expired(const std::optional<WaveInfo>& wave) {
    if (!wave) return true;
    if (auto* live = AudioManaqer::WaveInfos())
        for (const WaveInfo& w : *live)
            if (engine::Vector3::HorizontalDistance(w.point, wave->point) <= 0.5f)
                return w.time <= 0;
    return true;
}

void StuStateBase::Forget(std::optional<WaveInfo>& wave) {
    if (wave && Expired(wave)) wave.reset();
}

void StuStateBase::Face(engine::Vector3 point) { unit->LookAt(point); }

bool StuStateBase::NothingNew(const std::optional<WaveInfo>& last, const WaveInfo& wave,
                              float power) const {
    // A wave is old news if it comes from within 3 units of the last one or is no stronger than
    // that one is from where she stands.
    return last && (engine::Vector3::HorizontalDistance(wave.point, last->point) <= 3 ||
                    power <= last->Power(unit));
}

bool StuStateBase::Glance(engine::Vector3 point) {
    // The countdown spaces out the glances, so a stream of noises doesn't keep turning her.
    if (!unit->agent || !unit->agent->enabled() || (*this)["lookPoint"] > 0) return false;
    Face(point);
    unit->agent->SetStopped(true);
    SetCounter("lookPoint", 1);
    return true;
}

bool StuStateBase::JumpDis() const {
    PlayerController* p = Player();
    if (!p) return false;
    AreaPoint* his = p->Area();
    AreaPoint* mine = unit->Area();
    // In different rooms a locked door on either side rules the jump out, as being close may only
    // mean being on opposite sides of a wall.
    if (his != mine && ((his && his->inLockDoor) || (mine && mine->inLockDoor))) return false;
    return p->State() != UnitState::Hiding && Tool::LoginDis(p, unit) < 2;
}

bool StuStateBase::Nudge(int& lagsCount) {
    if (unit->agent && unit->agent->enabled()) unit->agent->SetStopped(false);
    const engine::Vector3 me = unit->Pos(), t = unit->TargetPoint();
    // Each call draws the target half a unit closer to her. The seventh call returns true and
    // starts the count again.
    unit->SetTargetPoint(t + (me - t).normalized() * 0.5f);
    if (++lagsCount <= 6) return false;
    lagsCount = 0;
    return true;
}

void StuStateBase::StepToPlayer() {
    PlayerController* p = Player();
    if (!p) return;
    engine::Vector3 dir = p->Pos() - unit->Pos();
    dir.y = 0;
    // Places her 2 units from the player on the line between them: with the player at 10 and her
    // at 0 she lands at 8. If she was nearer than that, she is moved back.
    const engine::Vector3 point = p->Pos() - dir.normalized() * 2;
    unit->SetTargetPoint(point);
    unit->SetPos(point);
    Face(p->Pos());
}

// ---- common checks --------------------------------------------------------------------------

bool StuStateBase::NormalLoginFrame() {
    AreaPoint* area = unit->Area();
    // No room counts as 24 degrees, the point where cold has no effect.
    const float t = area ? area->temperature : 24;
    const float diff = StoredDiff();
    // Step 1. Cold.
    if (attribute->AttrCfg && attribute->AttrCfg->terrorType == StuTerrorEnum::Cold) {
        const float a = (24 - t) * 1.25f;
        // At 16 degrees a is 10; with resistance 10 and difficulty 3 the loss is 10 / 6 * 0.1,
        // about 0.17 per call. At 24 or warmer she regains 1 per call, up to 100.
        if (a > 0)
            unit->terror -= a / (attribute->resistance * (diff * 0.1f + 0.2f) + 1) * 0.1f;
        else
            unit->terror = engine::Mathf::Clamp(unit->terror + 1, 0, 100);
    } else if (RescueRecord::Rescued("Lumbrel")) {
        unit->terror -=
            (24 - t) * 0.625f / (attribute->resistance * (diff * 0.1f + 0.2f) + 1) * 0.1f;
    }
    // Step 2. The player in sight.
    if (unit->CanLookPlayer()) {
        PlayerController* p = Player();
        // Facing within 90 degrees of the same way as her means a crawling player has his back to
        // her. That, or a raised tablet, asks for the kill at once instead of a chase.
        const bool backTurned =
            p && p->InCrawl() && engine::Vector3::Angle(p->Forward(), unit->Forward()) < 90;
        if (BattleManager::ViewPad || backTurned)
            Trans(UnitState::KILL);
        else
            Trans(UnitState::Chase);
        return true;
    }
    // Step 3. A locked door ahead.
    if (auto* door = dynamic_cast<Furniture_Door*>(unit->OperateFurniture());
        door && door->lockDoor) {
        Trans(UnitState::ATTACK);
        return true;
    }
    // A student already in this state is not sent into it again for exhaustion.
    if (unit->State() == UnitState::GRAND) return false;
    if (unit->Exhausted()) {
        Trans(UnitState::GRAND);
        return true;
    }
    return false;
}

bool StuStateBase::CanMove(AreaPoint* area) {
    if (unit->crazy || !area || !attribute->AttrCfg) return true;
    // Only those who fear cold refuse a room, at 16 degrees or below; crazy ones go anywhere.
    if (attribute->AttrCfg->terrorType == StuTerrorEnum::Cold && area->temperature <= 16) {
        engine::Log::Warning(unit->Name() + "尝试前往" + area->areaBaseName + "太冷");
        return false;
    }
    return true;
}

void StuStateBase::HaveFlash(StudentController* student) {
    if (!canTerror || student != unit || !canFlash) return;
    PlayerController* p = Player();
    const bool sunmote = p && Furniture_Base::IsTargetProp(p->CarriedProp(), "Sunmote");
    // Resistance softens the hit: 25 at 0, about 3.3 at 100. For a student who fears flashes, a
    // carried Sunmote makes it count twice.
    const float hit = 100 / (0.26f * attribute->resistance + 4);
    if (attribute->AttrCfg && attribute->AttrCfg->terrorType == StuTerrorEnum::Flash) {
        unit->terror -= hit;
        canFlash = false;
        engine::Log::Warning("闪烁-" + std::to_string(hit));
    }
    if (sunmote) unit->terror -= hit;
}

void StuStateBase::HaveWave(const WaveInfo& wave) {
    if (!canTerror || !attribute->AttrCfg || attribute->AttrCfg->terrorType != StuTerrorEnum::Noise)
        return;
    // The noise needed rises with resistance: above 12 at 0, above 17 at 20.
    if (wave.Strength(unit) > attribute->resistance * 0.25f + 12) {
        unit->terror -= 100;
        engine::Log::Warning("噪音-100%" + std::to_string(wave.point.x) + "," +
                             std::to_string(wave.point.z) + " 范围" + std::to_string(wave.range));
    }
}

bool StuStateBase::CanJump() {
    // Craziness overrides every protection below, including the carried item.
    if (unit->crazy) return true;
    PlayerController* p = Player();
    if (unit->noThreat >= 0) return false;
    if (unit->HasFlag(StuFlagEnum::NoThreat) && !(p && p->San() < 30)) return false;
    Prop_Base* item = p ? p->CarriedProp() : nullptr;
    if (!item || !attribute->AttrCfg) return true;
    const auto& safe = attribute->AttrCfg->noThreatProp;
    // An item on her noThreatProp list protects the player for as long as he carries it.
    return std::find(safe.begin(), safe.end(), item->propName) == safe.end();
}
