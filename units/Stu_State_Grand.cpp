/*
 * Lets a student recover stamina while she stays open to camera switches, sounds and the
 * flashlight. The tick restores stamina and ends a stare into the camera when its conditions fail;
 * CanSwitch then rolls against stamina, and Switch picks the next state from the player's place,
 * the blackout and her point of interest. Sounds and flashes can cut the rest short, but not
 * before MinContinue has run out.
 */
#include "units/Stu_State_Grand.h"

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "furniture/Furniture_Camera.h"
#include "map/AreaPoint.h"
#include "map/BattleManager.h"
#include "map/MapRoot.h"
#include "units/PlayerController.h"
#include "units/StudentController.h"

Stu_State_Grand::Stu_State_Grand(StudentController* student)
    : StuStateBase(student, UnitState::GRAND, true) {
    AddCounter("MinContinue", 3);
    AddCounter("playerLookCool", 0);
    AddEvent<AreaPoint*>("ToCamera", [this](AreaPoint* a) { ToCamera(a); });
}

void Stu_State_Grand::Enter(UnitState oldId) {
    // A true GrandStart takes over the entry, so the base Enter, the animation and the halt on the
    // spot are all skipped.
    if (unit->skill && unit->skill->GrandStart()) return;
    StuStateBase::Enter(oldId);
    unit->PlayAnim(unit->InCrawl() ? "Grand_Crawl" : "Grand");
    unit->SetTargetPoint(unit->Pos());
}

void Stu_State_Grand::Exit(UnitState) {
    lastWavePos = {};
    if (unit->inLookCamera) {
        unit->UnLookCamera();
        // TryLookCamera wants -5 or lower, so after this reset another stare needs about 50 ticks
        // of rest.
        lookMonitoCool = 0;
    }
}

void Stu_State_Grand::LoginFrame() {
    StuStateBase::LoginFrame();
    Forget(lastWave);
    AreaPoint* area = unit->Area();
    const float t = area ? area->temperature : 24;
    // At 24 degrees she gains 0.1 * physicalRe per tick, at 14 half of that, at 4 nothing, and
    // below 4 she loses stamina. Without an area 24 is assumed.
    unit->SetStamina(unit->Stamina() + (1 - 0.05f * (24 - t)) * attribute->physicalRe * 0.1f);
    lookMonitoCool -= 0.1f;
    if (unit->inLookCamera) {
        PlayerController* p = Player();
        // The stare ends once the player watches another area, stands in hers or can see her
        // directly.
        if (MapRoot::NowArea() != area || (p && p->Area() == area) || (p && p->CanLookStu(unit)))
            unit->UnLookCamera();
    }
    NormalLoginFrame();
}

bool Stu_State_Grand::CanSwitch() {
    // Full stamina passes a ratio of 1 in 10 per check and half stamina 1 in 20, so a tired
    // student tends to rest longer.
    return !unit->inLookCamera && (*this)["MinContinue"] <= 0 &&
           Chance(unit->Stamina() * 0.1f, attribute->physicalMax);
}

void Stu_State_Grand::Switch() {
    PlayerController* p = Player();
    // With San at 30 this branch is taken about 70% of the time; she gets his position as her
    // interest and the choices below are skipped.
    if (unit->HasFlag(StuFlagEnum::LowSanLock) && p &&
        engine::Random::Range(0.0f, 100.0f) < 100 - p->San()) {
        unit->SetInterestPoint(p->Area(), p->Pos());
        return;
    }
    if (unit->skill && unit->skill->GrandEnd()) return;
    AreaPoint* mine = unit->Area();
    if (BattleManager::BlackOut() || IsHunter()) {
        if (p && p->Area() == mine)
            Trans(UnitState::Chase);
        else
            Trans(UnitState::Move);
        return;
    }
    AreaPoint* interest = unit->interestPoint.key.Get();
    if ((interest && interest != mine) || (mine && mine->IsPipe())) {
        Trans(UnitState::Move);
        return;
    }
    Trans(UnitState::PATROL);
}

void Stu_State_Grand::ToCamera(AreaPoint* area) {
    if (!area || area != unit->Area()) return;
    // The stare is tried first. If it fails, the flags act instead, LookSlow before LookExciting,
    // and both share a cooldown of 20 so that quick camera switching cannot stack the effect.
    if (!TryLookCamera() && (*this)["playerLookCool"] <= 0) {
        if (unit->HasFlag(StuFlagEnum::LookSlow)) {
            SetCounter("playerLookCool", 20);
            unit->SetStamina(unit->Stamina() - 10 * attribute->physicalRe);
            unit->PlayAudio(UnitAudioState::Other1, 1);
        } else if (unit->HasFlag(StuFlagEnum::LookExciting)) {
            SetCounter("playerLookCool", 20);
            unit->SetStamina(unit->Stamina() + 5 * attribute->physicalRe);
            unit->PlayAudio(UnitAudioState::Other1, 1);
        }
    }
    if (unit->skill) unit->skill->LookCamera();
}

bool Stu_State_Grand::TryLookCamera() {
    AreaPoint* area = unit->Area();
    PlayerController* p = Player();
    if (!area || MapRoot::NowArea() != area || unit->HasFlag(StuFlagEnum::NoLockCamera))
        return false;
    Furniture_Camera* cam = area->furnCamera.Get();
    if (!cam || cam->LockCamera || lookMonitoCool > -5) return false;
    if (p && (p->Area() == area || p->CanLookStu(unit))) return false;
    if (!Chance(attribute->mysterious, 20)) return false;
    // Falling by 0.1 per tick from 5 to the -5 tested above, this keeps stares about 100 ticks
    // apart.
    lookMonitoCool = 5;
    unit->LookCamera();
    return true;
}

void Stu_State_Grand::HaveFlash(StudentController* student) {
    StuStateBase::HaveFlash(student);
    if (student != unit) return;
    PlayerController* p = Player();
    if (!p) return;
    Face(p->Pos());
    p->ReduceSan(0.2f);
    // MinContinue holds back the chase alone; the San loss above applies from the first flash.
    if ((*this)["MinContinue"] <= 0) Trans(UnitState::Chase);
}

void Stu_State_Grand::HaveWave(const WaveInfo& wave) {
    StuStateBase::HaveWave(wave);
    Forget(lastWave);
    const float p = wave.Power(unit);
    if ((*this)["MinContinue"] > 0 || p <= 0) return;
    // While an earlier wave is remembered, a new one must be both more than 3 m from it and louder
    // to count.
    if (lastWave && (engine::Vector3::HorizontalDistance(wave.point, lastWavePos) <= 3 ||
                     p <= lastWave->Power(unit)))
        return;
    const float max = attribute->physicalMax;
    // At 50 of 100 stamina a loud enough sound is followed half the time; when the roll fails it
    // is treated like a faint one below.
    if (p >= 0.5f && engine::Random::Range(0.0f, 1.0f) < unit->Stamina() / max) {
        if (unit->Stamina() < -0.5f * max || unit->inLookCamera) return;
        lastWave = wave;
        lastWavePos = wave.point;
        if (BattleManager::WhereArea(wave.point) == unit->Area())
            Trans(UnitState::PATROL);
        else
            Trans(UnitState::Move);
        return;
    }
    AreaPoint* area = unit->Area();
    Furniture_Camera* cam = area ? area->furnCamera.Get() : nullptr;
    // A sound within 1 m of the room's camera may draw a stare into it; otherwise she just turns
    // toward the sound.
    if (cam && engine::Vector3::HorizontalDistance(cam->node()->position(), wave.point) <= 1 &&
        TryLookCamera())
        return;
    if (unit->inLookCamera) return;
    lastWave = wave;
    lastWavePos = wave.point;
    Face(wave.point);
}
