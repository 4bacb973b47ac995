/*
 * Builds the behaviour rows that Furniture_General looks up by furniture name. The callbacks
 * capture nothing and get the furniture as an argument, so what a row remembers lives in that
 * object's `inOperate`, `time` and `count`. The meaning of `time` differs by row: the shower
 * counts it up between sound waves, while the coffee machine and the censer count it down. Effects
 * that outlast a call run on GameRoot timers, which hold handles and check them before use.
 */
#include "furniture/GeneralRows.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "framework/GameRoot.h"
#include "framework/Seam.h"
#include "framework/Tool.h"
#include "furniture/PropRuleHelp.h"
#include "furniture/Prop_Base.h"
#include "furniture/RuleStudent.h"
#include "furniture/TabletControl.h"
#include "map/AreaPoint.h"
#include "map/AudioManaqer.h"
#include "map/BattleManager.h"
#include "ui/PlayWnd.h"
#include "units/PlayerController.h"
#include "units/StudentController.h"

namespace {

using Action = GeneralRows::Action;

constexpr int kAutomatPrice = 1200;
constexpr float kBrewTime = 20;
constexpr float kCenserBurn = 90;
// A censer may be relit once it has burnt down this far.
constexpr float kCenserRelight = 45;
constexpr float kCookTime = 5;
constexpr int kCycleParts = 4;

// Null when nobody operates the furniture or the unit is not a UnitController, so callers test the
// result.
UnitController* Operator(Furniture_General* f) {
    return dynamic_cast<UnitController*>(f->unit.Get());
}
PlayerController* ThePlayer() {
    return dynamic_cast<PlayerController*>(BattleManager::Player.Get());
}

// Without a player the flashlight counts as off.
bool FlashlightOn() {
    PlayerController* p = ThePlayer();
    return p && p->flashlightState;
}

// The unit still aims at the furniture it operates.
bool StillAimed(Furniture_General* f) {
    auto* u = dynamic_cast<UnitController*>(f->unit.Get());
    return u && u->OperateFurniture() == f;
}

// The drain goes to the player whoever operates the furniture, because f->unit is not consulted.
void ReduceSan(float value) {
    if (PlayerController* p = ThePlayer()) p->ReduceSan(value);
}

// Builds a new list on each call, leaving out empty references and units that are not students, so
// callers can use the entries without a null check. With no BattleManager the list is empty.
std::vector<StudentController*> Students() {
    std::vector<StudentController*> out;
    if (BattleManager* bm = BattleManager::Instance())
        for (const NightUnitRef& ref : bm->students)
            if (auto* s = dynamic_cast<StudentController*>(ref.Get())) out.push_back(s);
    return out;
}

void SetShown(engine::Node* n, bool shown) {
    if (n) n->SetActive(shown);
}

// Accepts null, so it can be given relatedTrans or a prop's node without a test.
engine::Node* FirstChild(engine::Node* n) {
    return n && n->childCount() > 0 ? n->GetChild(0) : nullptr;
}

// Only the alpha varies. FalseSky uses 0 for hidden and raises it step by step up to 1.
void SkyAlpha(Furniture_General* f, float alpha) {
    engine::Node* sky = f->relatedTrans.get();
    if (!sky) return;
    for (auto* r : sky->GetComponentsInChildren<engine::MeshRenderer>(true))
        Tool::StartSetMat(r).Set("_TintColor", engine::Color(0.3f, 0.3f, 0.3f, alpha)).End();
}

// No flag records the cup: the machine holds one when the first child of relatedTrans has a
// Prop_Base.
Prop_Base* CupInMachine(Furniture_General* f) {
    engine::Node* holder = f->relatedTrans.get();
    engine::Node* cup = FirstChild(holder);
    return cup ? cup->GetComponent<Prop_Base>() : nullptr;
}

// Where each cycle part sits on the frame; the fourth goes on the far side, low.
engine::Vector3 CycleMount(int part) {
    switch (part) {
        case 1: return {1.02f, 0.78f, 0};
        case 2: return {0, 1.25f, 0};
        case 3: return {-0.17f, 0.76f, 0};
        default: return {-0.95f, 0.18f, 0};
    }
}

// Ends the work begun at the cooking bench. Prop/FoodBad is made in any case, and a Prop/SwissRoll
// is added when a student with the identifier "Durnel" is among the students.
void Cook(Furniture_General* f, StudentController* cook) {
    // A cook taken off the bench meanwhile (a kill, a rescue) keeps what she is doing now.
    if (cook->State() == UnitState::Show) cook->SetState(UnitState::GRAND);
    AreaPoint* room = PropRuleHelp::RoomOf(f);
    BattleManager* bm = BattleManager::Instance();
    Prop_Base* food = PropRuleHelp::MakeProp("Prop/FoodBad", f->CenterPos());
    if (food) food->relatedUnit = cook;
    cook->PlayAudio(UnitAudioState::Other1, 1);
    // MakeProp's result may be null, so the log, the owner link and the drop each allow for
    // missing food.
    engine::Log::Warning("完成制作" + (food ? food->propName : std::string("null")));
    if (bm && food) bm->TryDownProp(food, room);
    for (StudentController* s : Students()) {
        if (s->Identifier() != "Durnel") continue;
        Prop_Base* roll = PropRuleHelp::MakeProp("Prop/SwissRoll", f->CenterPos());
        // The roll is tied to the student found by the search, who need not be the one who cooked.
        // The break keeps it to one roll.
        if (roll) roll->relatedUnit = s;
        if (bm && roll) bm->TryDownProp(roll, room);
        break;
    }
}

}  // namespace

void GeneralRows::PeriodicWave(Furniture_General* f) {
    f->time += engine::Time::deltaTime();
    // With audioTime 5 and time preset to 5, the first update passes the limit and sends a wave,
    // and the next follows about five seconds later. Without a cfg the period is 0, so a wave goes
    // out on each update that adds time.
    if (f->time <= (f->cfg ? f->cfg->audioTime : 0)) return;
    f->time = 0;
    AudioManaqer::WaveInfo wave;
    wave.point = f->node()->position();
    wave.range = f->cfg ? f->cfg->audioRange : 0;
    // The wave is given the same figure as the period between waves.
    wave.time = f->cfg ? f->cfg->audioTime : 0;
    wave.decay = false;
    wave.decayStrength = 0.2f;
    AudioManaqer::StartWave(wave);
}

Action GeneralRows::Automat() {
    Action a;
    a._Operate = [](Furniture_General* f) {
        f->Furniture_Base::Operate();
        PlayWnd::CostPower(kAutomatPrice, "powerIcon");
    };
    return a;
}

// Operating it has the common effects and shows a line; the row keeps no state of its own.
Action GeneralRows::Elevator() {
    Action a;
    a._Operate = [](Furniture_General* f) {
        f->Furniture_Base::Operate();
        PropRuleHelp::Line("门无法从这一侧打开", 4);
    };
    return a;
}

Action GeneralRows::Shower() {
    Action a;
    a._CanOperate = [](Furniture_General* f, NightUnit* who) {
        // Students only turn a running shower off.
        if (who && !who->IsPlayer() && !f->inOperate) return false;
        return f->Furniture_Base::CanOperate(who);
    };
    a._Operate = [](Furniture_General* f) {
        // The row flips inOperate itself and does not call the base class's Operate. Particles and
        // sound follow the new value.
        f->inOperate = !f->inOperate;
        if (f->particle) {
            if (f->inOperate)
                f->particle->Play();
            else
                f->particle->Stop();
        }
        if (f->audio) f->audio->SetEnabled(f->inOperate);
        // Starting at the full period lets PeriodicWave send its first wave on the next update.
        f->time = f->cfg ? f->cfg->audioTime : 0;
    };
    a._InOperateUpdate = PeriodicWave;
    return a;
}

Action GeneralRows::Painting() {
    Action a;
    a._CanOperate = [](Furniture_General* f, NightUnit* who) {
        // The flashlight asked about is the player's, even when another unit wants to operate the
        // painting.
        return !FlashlightOn() && f->Furniture_Base::CanOperate(who);
    };
    a._Operate = [](Furniture_General* f) {
        SetShown(FirstChild(f->node()), true);
        // A fixed amount for the first glance, on top of 4.4 per second while the look lasts:
        // three seconds cost 5 + 13.2 = 18.2.
        ReduceSan(5);
        f->Furniture_Base::Operate();
    };
    a._InOperateUpdate = [](Furniture_General* f) {
        // Turning the aim away, or losing the unit, ends the look and hides the child node that
        // _Operate showed.
        if (!StillAimed(f)) {
            f->inOperate = false;
            SetShown(FirstChild(f->node()), false);
            return;
        }
        ReduceSan(engine::Time::deltaTime() * 4.4f);
    };
    return a;
}

Action GeneralRows::FalseSky() {
    Action a;
    // The sky starts out fully transparent and appears only while somebody looks at it.
    a._Start = [](Furniture_General* f) { SkyAlpha(f, 0); };
    a._Operate = [](Furniture_General* f) {
        f->inOperate = true;
        SkyAlpha(f, 0);
        engine::Log::Warning("进行交互");  // an ordinary action, not an error
    };
    a._InOperateUpdate = [](Furniture_General* f) {
        if (StillAimed(f)) {
            // Counts updates and not seconds: the sky is at full alpha after 100 of them, about
            // 1.7 s at 60 per second, and the cap keeps the alpha from passing 1.
            f->count = std::min(f->count + 1, 100);
            ReduceSan(engine::Time::deltaTime() * 5);
            SkyAlpha(f, static_cast<float>(f->count) / 100);
            return;
        }
        engine::Log::Warning("结束交互");
        f->inOperate = false;
        engine::Handle<Furniture_General> self(f);
        // The alpha reached so far is copied for the fade, which scales it down: from 0.8, step 25
        // gives (1 - 0.5) * 0.8 = 0.4. Fifty steps of 0.04 s take two seconds.
        const float from = static_cast<float>(f->count) / 100;
        GameRoot::CreateTimer(
            [self, from](int n) {
                if (self) SkyAlpha(self.Get(), (1 - 0.02f * static_cast<float>(n)) * from);
            },
            0.04f, 50,
            [self] {
                if (!self) return;
                // The count is cleared only when the fade has run its course, and the alpha is
                // then set to exactly 0.
                self->count = 0;
                SkyAlpha(self.Get(), 0);
            },
            f);
    };
    return a;
}

Action GeneralRows::CoffeeMachine() {
    Action a;
    a._CanOperate = [](Furniture_General* f, NightUnit* who) {
        Prop_Base* held = who ? who->CarriedProp() : nullptr;
        // There are two cases. A cup in the machine can be taken with empty hands once the
        // countdown has run out; an empty machine wants a unit that carries a CoffeeCupVoid.
        const bool ready = CupInMachine(f) ? !held && f->time <= 0
                                           : Prop_Base::IsTargetProp(held, "CoffeeCupVoid");
        return ready && f->Furniture_Base::CanOperate(who);
    };
    a._Operate = [](Furniture_General* f) {
        UnitController* who = Operator(f);
        if (!who) return;
        if (Prop_Base* cup = CupInMachine(f)) {
            // The cup stays the same object and gets its new name when it is taken, not when the
            // brewing ends.
            cup->propName = "CoffeeCup";
            who->PickUpProp(cup);
            return;
        }
        f->inOperate = true;
        if (f->cfg && !f->cfg->audioPath.empty()) f->PlaySound(f->cfg->audioPath);
        Prop_Base* cup = who->PickDownProp();
        if (engine::Node* holder = f->relatedTrans.get(); cup && holder) {
            cup->node()->SetParent(holder, false);
            cup->node()->SetLocalPosition(engine::Vector3::zero());
            cup->node()->SetLocalEulerAngles(engine::Vector3::zero());
        }
        // The cup can be taken only when time is at or below 0, and only _InOperateUpdate lowers
        // it. It therefore starts at 19.5, half a second short of the 20 s timer that ends the
        // operation.
        f->time = kBrewTime - 0.5f;
        engine::Handle<Furniture_General> self(f);
        GameRoot::CreateTimer(
            [self] {
                if (!self) return;
                AudioPlayInfo info;
                info.path = "Coffee";
                info.space = 1;
                info.vector = self->node()->position();
                AudioManaqer::PlaySound(info);
                self->EndHandle();
            },
            kBrewTime, 1, nullptr, f);
    };
    a._InOperateUpdate = [](Furniture_General* f) { f->time -= engine::Time::deltaTime(); };
    return a;
}

Action GeneralRows::GameMachine() {
    Action a;
    a._Operate = [](Furniture_General* f) {
        f->Furniture_Base::Operate();
        UnitController* who = Operator(f);
        if (!who) return;
        // Set after the base class's Operate, so this is the state the unit plays in.
        who->SetState(UnitState::GRAND);
        if (f->audio) f->audio->SetEnabled(true);
        // The unit is put two units in front of the machine and then turned to face it.
        who->SetPos(f->node()->position() + f->node()->forward() * 2);
        who->LookAt(f->node()->position());
        SetShown(f->relatedTrans.get(), true);
    };
    a._InOperateUpdate = [](Furniture_General* f) {
        UnitController* who = Operator(f);
        const bool outage = BattleManager::Outage();
        // The game ends when the unit is gone or the power fails. Only an outage also silences the
        // machine and sets the player's stamina to 10, in place of the -1 written below on each
        // update.
        if (!who || outage) {
            f->inOperate = false;
            SetShown(f->relatedTrans.get(), false);
            if (outage && f->audio) f->audio->SetEnabled(false);
            if (outage && who) who->SetStamina(10);
            return;
        }
        // Hooked on the game: no rest, and her mind drains away.
        who->SetStamina(-1);
        // Scaled by the frame time, so the loss is 0.44 per second, or 44 over 100 seconds.
        who->SetSan(who->San() - 0.44f * engine::Time::deltaTime());
    };
    return a;
}

Action GeneralRows::Censer() {
    Action a;
    a._CanOperate = [](Furniture_General* f, NightUnit* who) {
        // time runs down from 90, so a freshly lit censer refuses to be lit again for its first 45
        // seconds.
        return f->time < kCenserRelight && f->Furniture_Base::CanOperate(who);
    };
    a._Operate = [](Furniture_General* f) {
        // Relighting sets a full burn and does not add to what is left.
        f->time = kCenserBurn;
        f->inOperate = true;
        if (f->particle) {
            f->particle->node()->SetActive(true);
            f->particle->Play();
        }
        if (UnitController* who = Operator(f)) {
            who->SetState(UnitState::Show);
            engine::Handle<UnitController> back(who);
            GameRoot::CreateTimer(
                [back] {
                    // Only a unit still in the Show state is released. One that something else has
                    // put in another state during the 2.5 s keeps it.
                    if (back && back->State() == UnitState::Show) back->SetState(UnitState::GRAND);
                },
                2.5f, 1, nullptr, who);
        }
        PlayerController::PlaySound("Censer");
    };
    a._InOperateUpdate = [](Furniture_General* f) {
        const float dt = engine::Time::deltaTime();
        auto* own = dynamic_cast<StudentController*>(f->student.Get());
        // A censer with a student of its own works on her alone, on sanity and stamina both.
        // Without one it lowers only the stamina of students, by state.
        if (own) {
            RuleStudent* rs = RuleStudent::Of(own);
            own->SetSan(own->San() - 0.5f * dt);
            own->SetStamina(own->Stamina() - (rs ? rs->PhysicalRe() : 0) * dt);
        } else {
            for (StudentController* s : Students()) {
                RuleStudent* rs = RuleStudent::Of(s);
                // In GRAND the loss is 0.15 of PhysicalRe per second, or nothing without a
                // RuleStudent; in PATROL or Move it is a flat 0.06 per second. Students in other
                // states are not touched.
                if (s->State() == UnitState::GRAND)
                    s->SetStamina(s->Stamina() - 0.15f * (rs ? rs->PhysicalRe() : 0) * dt);
                else if (s->State() == UnitState::PATROL || s->State() == UnitState::Move)
                    s->SetStamina(s->Stamina() - 0.06f * dt);
            }
        }
        f->time -= dt;
        if (f->time > 0) return;
        f->inOperate = false;
        if (f->particle) f->particle->node()->SetActive(false);
        if (own) {
            // Reached once per burn, when time runs out: the censer's own student gets her full
            // stamina back.
            own->SetStamina(own->attribute->physicalMax);
            own->PlayAudio(UnitAudioState::Other1, 0.9f, true);
        }
    };
    return a;
}

Action GeneralRows::CycleRoot() {
    Action a;
    a._CanOperate = [](Furniture_General* f, NightUnit* who) {
        Prop_Base* held = who ? who->CarriedProp() : nullptr;
        // Whoever carries a prop with "Cycle" in its name may operate the frame, without asking
        // the base class. Otherwise it takes all four parts and a student who prefers this
        // furniture.
        if (held && held->propName.find("Cycle") != std::string::npos) return true;
        return f->count == kCycleParts && who && !who->IsPlayer() &&
               who->PrefersFurniture(f->FurnitureName());
    };
    a._Operate = [](Furniture_General* f) {
        UnitController* who = Operator(f);
        if (!who) return;
        // Handled before the part is looked at, so on a finished cycle a student takes the sanity
        // loss and mounts nothing.
        if (!who->IsPlayer() && f->count >= kCycleParts) {
            who->SetSan(who->San() - 100);
            return;
        }
        Prop_Base* part = who->CarriedProp();
        if (!part) return;
        who->SetStamina(10);
        PlayerController::PlaySound("UI_Star");
        // The number is read from the sixth character on, so "Cycle3" gives 3. The min keeps
        // substr within a shorter name, where it would throw; the empty text then reads as 0, and
        // CycleMount uses its default place.
        const int number =
            std::atoi(part->propName.substr(std::min<size_t>(5, part->propName.size())).c_str());
        // The part's first child moves over to the frame before the prop is used up, so it stays
        // behind as the mounted piece.
        if (engine::Node* piece = FirstChild(part->node())) {
            piece->SetParent(f->node(), false);
            piece->SetLocalEulerAngles({90, 0, 90});
            piece->SetLocalPosition(CycleMount(number));
        }
        who->PickDownProp();
        part->Dead();
        f->count += 1;
        // Tested for equality right after the increment, so the reward for the student comes only
        // with the part that completes the cycle.
        if (f->count != kCycleParts) return;
        auto* stu = dynamic_cast<StudentController*>(f->student.Get());
        if (!stu) return;
        if (RuleStudent* rs = RuleStudent::Of(stu)) rs->SetNoThreat(360);
        stu->crazy = false;
        PropRuleHelp::CallTo(f, stu);
        stu->PlayAudio(UnitAudioState::Other1, 1);
    };
    return a;
}

Action GeneralRows::CookingBench() {
    Action a;
    a._CanOperate = [](Furniture_General* f, NightUnit* who) {
        // Only a cook whose skill is ready; the player has no skill to wait for.
        auto* stu = dynamic_cast<StudentController*>(who);
        RuleStudent* rs = RuleStudent::Of(stu);
        // The cooldown must be below 0; at exactly 0 she still has to wait.
        return rs && rs->SkillCool() < 0 && f->Furniture_Base::CanOperate(who);
    };
    a._Operate = [](Furniture_General* f) {
        f->Furniture_Base::Operate();
        auto* cook = dynamic_cast<StudentController*>(f->unit.Get());
        RuleStudent* rs = RuleStudent::Of(cook);
        if (!cook || !rs) return;
        cook->SetState(UnitState::Show);
        // The cooldown starts together with the cooking, so it is spent even if she is taken off
        // the bench before the food is ready.
        rs->SetSkillCool(90);
        cook->PlayAnim("Cook", 0);
        engine::Log::Warning("开始制作");
        engine::Handle<Furniture_General> self(f);
        engine::Handle<StudentController> who(cook);
        GameRoot::CreateTimer(
            [self, who] {
                // Five seconds later both the bench and the cook must still exist, or nothing is
                // made.
                if (self && who) Cook(self.Get(), who.Get());
            },
            kCookTime, 1, nullptr, f);
    };
    return a;
}

Action GeneralRows::Switch() {
    Action a;
    a._CanOperate = [](Furniture_General* f, NightUnit* who) {
        TabletControl* b = Seam<TabletControl>::Get();
        // The switch is refused while a broadcast area is set. With no TabletControl registered
        // that condition drops out, and operating the switch has only the common effects.
        return f->Furniture_Base::CanOperate(who) && !(b && b->NowBroadcastArea());
    };
    a._Operate = [](Furniture_General* f) {
        f->Furniture_Base::Operate();
        if (TabletControl* b = Seam<TabletControl>::Get())
            b->OpenBroadcast(PropRuleHelp::RoomOf(f));
    };
    return a;
}
