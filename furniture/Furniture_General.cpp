/*
 * Gives a piece of named furniture its behaviour from a static table keyed by furniture name.
 * Start copies the matching row of callbacks into `action`, and the overridden methods forward to
 * it; with a callback unset, CanOperate asks the base class instead, while Operate and
 * InOperateUpdate do nothing. The generator and staircase rows are built here, the rest by
 * GeneralRows. A climb on the staircase goes on after Operate has returned, through timers and
 * movers that each hold a copy of one Climb.
 */
#include "furniture/Furniture_General.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "framework/EventManager.h"
#include "framework/GameRoot.h"
#include "framework/Seam.h"
#include "framework/Tool.h"
#include "furniture/GeneralRows.h"
#include "furniture/PropRuleHelp.h"
#include "furniture/Prop_Base.h"
#include "map/AreaPoint.h"
#include "map/AudioManaqer.h"
#include "map/BattleManager.h"
#include "units/PlayerController.h"
#include "units/RescueRecord.h"
#include "units/StudentController.h"

namespace {

using Action = Furniture_Base::FurnAction<Furniture_General>;

// The generator has two uses: it charges a carried BatteryVoid, or it is switched on and off. Both
// callbacks test for the battery first, so the text shown and the action taken agree.
Action GeneratorRow() {
    Action a;
    a._CanOperate = [](Furniture_General* f, NightUnit* who) {
        // This comes before the base check, so a BatteryVoid can be charged whatever the base
        // class would answer, and whether or not the generator runs.
        if (who && Furniture_Base::IsTargetProp(who->CarriedProp(), "BatteryVoid")) {
            f->desc = "为[电池]充电";
            return true;
        }
        f->desc = f->inOperate ? "关闭电机" : "重启电机";
        if (!f->Furniture_Base::CanOperate(who)) return false;
        // With Quillet rescued the students leave a running generator alone.
        const RescueRecord* rescued = Seam<RescueRecord>::Get();
        // The rule binds only units other than the player, and only while the generator runs, so a
        // student may still restart a stopped one. With no RescueRecord registered it does not
        // apply.
        const bool student = who && !who->IsPlayer();
        return !(student && f->inOperate && rescued && rescued->AlreadyRescue("Quillet", false));
    };
    a._Operate = [](Furniture_General* f) {
        NightUnit* who = f->unit.Get();
        if (who && Furniture_Base::IsTargetProp(who->CarriedProp(), "BatteryVoid")) {
            Prop_Base* battery = who->CarriedProp();
            // The unit goes on carrying the same prop object, which is only renamed and tinted.
            // The early return leaves the running state as it was.
            battery->propName = "Battery";
            Tool::StartSetMat(battery->renderers)
                .Set("TintColor", engine::Color(0.5f, 0.5f, 0.5f, 0.5f))
                .End();
            PlayerController::PlaySound("CenserPickUp");
            PropRuleHelp::Line("完成了，把它放回去吧", 3);
            return;
        }
        // Flipped first, because the sound, animation, usage and outage below all follow from the
        // new value.
        f->inOperate = !f->inOperate;
        const bool running = f->inOperate;
        if (f->audio) f->audio->SetEnabled(running);
        const char* state = running ? "Idle" : "Fault";
        if (engine::Node* rel = f->relatedTrans.get())
            if (auto* relAnim = rel->GetComponent<engine::Animator>()) relAnim->Play(state, 1);
        if (f->anim) f->anim->Play(state);
        // PeriodicWave fires once time exceeds audioTime, so starting at the full period sends the
        // first wave on its next update instead of a whole period later.
        f->time = f->cfg ? f->cfg->audioTime : 0;
        PlayerController::PlaySound(running ? "PowerUp" : "PowerDown");
        // The two amounts cancel out, so switching on and off again leaves the usage where it was.
        BattleManager::RenovateUsage(running ? 2 : -2);
        if (BattleManager* bm = BattleManager::Instance()) bm->outage = !running;
    };
    a._InOperateUpdate = GeneralRows::PeriodicWave;
    return a;
}

// A climb between a room and a pipe takes this long; the glide ends a little earlier so the unit
// rests at the end before its agent takes over.
constexpr float kClimbTime = 2.6f;
constexpr float kGlideTime = 2.4f;
constexpr float kExitDelay = 0.2f;
// Where a unit stands at the ladder's foot, in front of the staircase.
constexpr float kFootDistance = 1.0f;

// Everything a climb needs, taken when it starts, so a staircase removed mid-climb still lets
// the unit finish it.
struct Climb {
    // Handles, because the timers look these up seconds later. A unit that is gone ends the climb
    // at that step, while a carrier that is gone only skips the move to it.
    engine::Handle<UnitController> unit;
    engine::Handle<engine::Node> carrier;
    engine::Handle<engine::Node> formerParent;
    engine::Handle<AreaPoint> arrival;
    engine::Vector3 foot;
    engine::Vector3 facing;  // Euler angles facing the ladder
    // Land appends the name of the arrival room to this, or "null" when there is none.
    std::string arrivalLog;
};

void SetLook(UnitController* u, float angle) {
    if (auto* p = dynamic_cast<PlayerController*>(u)) p->SetHeadAngle(angle);
}

void Glide(UnitController* u, engine::Vector3 to, engine::Vector3 facing) {
    // The speed is derived from the distance so that a glide of any length takes kGlideTime: 3.6
    // units gives 1.5 per second, done 0.2 s before the timer that calls Land.
    const float distance = (to - u->node()->position()).magnitude();
    GameRoot::CreateMover(u, to, facing, distance / kGlideTime, kClimbTime);
}

// The unit ends the climb where it is, back under its former parent with its agent on the mesh.
void Land(const Climb& c, UnitController* u) {
    // The mover goes first, so that it no longer drives the unit when the agent takes over.
    GameRoot::RemoveMover(u);
    u->node()->SetParent(c.formerParent.Get(), true);
    u->node()->SetEulerAngles(c.facing);
    if (u->agent) {
        u->agent->SetEnabled(true);
        // The unit was moved while its agent was off, so the agent has to be enabled and then
        // warped to where the unit is now.
        u->agent->Warp(u->node()->position());
    }
    u->SetArea(c.arrival.Get());
    AreaPoint* room = c.arrival.Get();
    engine::Log::Warning(c.arrivalLog + (room ? room->areaBaseName : "null"));
    // Leaving Show is what lets the unit use a staircase again, since the row's _CanOperate
    // refuses that state.
    u->SetState(UnitState::GRAND);
}

// Sets the unit at the ladder's foot, ties it to the carrier and glides it there; a timer then
// lands it in the pipe.
void ClimbIn(const Climb& c, UnitController* u) {
    SetLook(u, 0);
    u->SetPos(c.foot);
    u->node()->SetEulerAngles(c.facing);
    u->node()->SetParent(c.carrier.Get(), true);
    if (engine::Node* carrier = c.carrier.Get()) Glide(u, carrier->position(), c.facing);
    GameRoot::CreateTimer(
        [c] {
            UnitController* unit = c.unit.Get();
            if (!unit) return;
            Land(c, unit);
            // Follows Land, and replaces the level look that the player was given for the climb.
            SetLook(unit, PlayerController::kCrawlLevel);
            if (auto* p = dynamic_cast<PlayerController*>(unit)) p->SetFlashlight(true);
        },
        kClimbTime, 1, nullptr, u);
}

// Runs in two steps, each a timer: a short wait after the "Exit" animation starts, then the glide
// from the carrier down to the foot.
void ClimbOut(Furniture_General* f, const Climb& c, UnitController* u) {
    if (f->anim) {
        f->anim->SetEnabled(true);
        f->anim->Play("Exit");
    }
    GameRoot::CreateTimer(
        [c] {
            UnitController* unit = c.unit.Get();
            if (!unit) return;
            if (engine::Node* carrier = c.carrier.Get()) unit->SetPos(carrier->position());
            unit->node()->SetParent(c.carrier.Get(), true);
            unit->node()->SetEulerAngles(c.facing);
            SetLook(unit, 0);
            Glide(unit, c.foot, c.facing);
            // Started inside the first timer, so the landing comes 0.2 + 2.6 = 2.8 s after the
            // staircase was operated.
            GameRoot::CreateTimer(
                [c] {
                    UnitController* u2 = c.unit.Get();
                    if (!u2) return;
                    Land(c, u2);
                    u2->SetInCrawl(false);
                    if (dynamic_cast<PlayerController*>(u2)) {
                        u2->PlayAnim("Grand", 0);
                        u2->PlayAnim("Grand", 2);
                    }
                },
                kClimbTime, 1, nullptr, unit);
        },
        kExitDelay, 1, nullptr, u);
}

// A pipe mouth: the unit climbs the ladder into the pipe, or out of it back into the room.
Action StaircaseRow() {
    Action a;
    a._CanOperate = [](Furniture_General* f, NightUnit* who) {
        if (auto* stu = dynamic_cast<StudentController*>(who); stu && stu->UnableCrawl())
            return false;
        // A unit still on a ladder would start a second climb over the first.
        if (auto* u = dynamic_cast<UnitController*>(who); u && u->State() == UnitState::Show)
            return false;
        return f->Furniture_Base::CanOperate(who);
    };
    a._Operate = [](Furniture_General* f) {
        f->Furniture_Base::Operate();
        // The climb lives in its timers and not in inOperate, so the staircase is not left marked
        // as in use.
        f->inOperate = false;
        auto* u = dynamic_cast<UnitController*>(f->unit.Get());
        // The carrier is the staircase's first child. It is checked before the unit's state, agent
        // or crawl flag is touched, so a failure here leaves the unit able to move.
        engine::Node* carrier = f->node()->childCount() > 0 ? f->node()->GetChild(0) : nullptr;
        if (!u || !carrier) {
            engine::Log::Error(f->node()->name() +
                               (u ? " has no carrier to climb with" : " climbed by no unit"));
            return;
        }
        u->SetState(UnitState::Show);
        if (u->agent) u->agent->SetEnabled(false);
        if (u->IsPlayer()) EventManager::Trigger("EnterHide_Stu");
        // The toggle picks the direction: a unit that was not crawling climbs in, one that was
        // climbs out. The test further down reads the new value.
        u->SetInCrawl(!u->InCrawl());
        u->pickCD = 3;

        const engine::Vector3 fwd = f->node()->forward();
        engine::Node* roomNode = f->relatedTrans.get();
        AreaPoint* pipe = roomNode ? roomNode->GetComponent<AreaPoint>() : nullptr;
        Climb c;
        c.unit = u;
        c.carrier = carrier;
        // Must be read before ClimbIn or ClimbOut moves the unit under the carrier, as Land puts
        // it back here.
        c.formerParent = u->node()->parent();
        c.foot = f->node()->position() + fwd * kFootDistance;
        // The unit stands in front of the staircase and looks back at it: with forward (0, 0, 1)
        // the foot is one unit along z and the yaw is 180 degrees.
        c.facing =
            engine::Quaternion::LookRotation(fwd * -1.0f, engine::Vector3::up()).eulerAngles();
        if (u->InCrawl()) {
            c.arrival = pipe;
            c.arrivalLog = "爬上管道";
            ClimbIn(c, u);
        } else {
            c.arrival = f->area.Get();
            c.arrivalLog = "爬出管道";
            ClimbOut(f, c, u);
        }
    };
    return a;
}

}  // namespace

// The builders run during static initialisation, before there is a game to ask, so a row may only
// assemble callbacks; whatever needs the game belongs inside them.
std::map<std::string, Action> Furniture_General::furnData = {
    {"Automat", GeneralRows::Automat()},
    {"Elevator", GeneralRows::Elevator()},
    {"Shower", GeneralRows::Shower()},
    {"Generator", GeneratorRow()},
    {"Painting", GeneralRows::Painting()},
    {"FalseSky", GeneralRows::FalseSky()},
    {"CoffeeMachine", GeneralRows::CoffeeMachine()},
    {"Staircase", StaircaseRow()},
    {"GameMachine", GeneralRows::GameMachine()},
    {"Censer", GeneralRows::Censer()},
    {"CycleRoot", GeneralRows::CycleRoot()},
    {"CookingBench", GeneralRows::CookingBench()},
    {"Switch", GeneralRows::Switch()},
};

// A name without a row gets an empty Action, which also clears whatever was there before.
void Furniture_General::Start() {
    auto it = furnData.find(FurnitureName());
    action = it != furnData.end() ? it->second : Action{};
    if (action._Start) action._Start(this);
}

// The base class's Operate is not called here, so a row that wants the common effects calls it
// itself.
void Furniture_General::Operate() {
    if (action._Operate) action._Operate(this);
}

// A row's own test replaces the base check altogether; rows that need both call the base from
// inside their callback.
bool Furniture_General::CanOperate(NightUnit* who) {
    return action._CanOperate ? action._CanOperate(this, who) : Furniture_Base::CanOperate(who);
}

void Furniture_General::InOperateUpdate() {
    if (action._InOperateUpdate) action._InOperateUpdate(this);
}

void Furniture_General::EndHandle() {
    if (action._EndOperate) action._EndOperate(this);
    Furniture_Base::EndHandle();
}
