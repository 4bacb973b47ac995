/*
 * Runs the body the night's units share: where it stands, what it holds, which furniture it uses
 * and when its rules tick. Awake builds the agent, sound sources and animator that the other
 * methods rely on, Start settles place and room, and Update then drives the state machine every
 * frame and LoginFrame and Second at their slower pace. A carried item comes in through Hold and
 * leaves through Unscale, which must stay paired or its size drifts.
 */
#include "units/UnitController.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "framework/EnumText.h"
#include "furniture/Furniture_Base.h"
#include "furniture/Prop_Base.h"
#include "map/AreaPoint.h"
#include "map/AudioManaqer.h"
#include "map/BattleManager.h"
#include "units/FurnitureOutline.h"
#include "units/HeldProp.h"

namespace {
std::string VectorText(engine::Vector3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}

void ShowOutline(Furniture_Base* furn, NightUnit* unit, bool state) {
    if (auto* o = dynamic_cast<FurnitureOutline*>(furn)) o->Outline(unit, state);
}
}  // namespace

AreaPoint* UnitController::Area() const {
    if (AreaPoint* a = area.Get()) return a;
    return BattleManager::WhereArea(this);
}

void UnitController::SetArea(AreaPoint* a) { area = a; }

// The old outline goes off before the new one goes on, so the unit marks one piece at a time.
// Repeating the current piece does nothing.
void UnitController::SetOperateFurniture(Furniture_Base* furn) {
    Furniture_Base* old = operateFurniture.Get();
    if (old == furn) return;
    if (old) ShowOutline(old, this, false);
    operateFurniture = furn;
    if (furn) ShowOutline(furn, this, true);
}

void UnitController::SetCarriedProp(Prop_Base* p) { prop = p; }

// Ignores a piece the unit has already left for another, so a late call about the old one cannot
// clear the new.
void UnitController::ClearOperateFurniture(Furniture_Base* furn) {
    if (operateFurniture.Get() == furn) SetOperateFurniture(nullptr);
}

float UnitController::Speed() const { return agent ? agent->speed() : 0; }

// The animator gets a quarter of the speed: 2.0 is shown as 0.5.
void UnitController::SetSpeed(float value) {
    if (agent) agent->SetSpeed(value);
    if (anim) anim->SetFloat("Speed", value * 0.25f);
}

void UnitController::SetPos(engine::Vector3 p) {
    engine::Log::Warning(GetName() + "跳跃到" + VectorText(p));
    if (agent)
        agent->Warp(p);
    else
        node()->SetPosition(p);
    area = BattleManager::WhereArea(this);
}

engine::Vector3 UnitController::CenterPos() const {
    engine::Node* head = headRoot.get();
    return head ? head->position() : BaseMono::CenterPos();
}

void UnitController::SetState(UnitState s) {
    engine::Log::Warning(GetName() + "状态变为" + EnumText<UnitState>::Name(s));
    // Stored before Trans, so code run by the change already reads the new state.
    state = s;
    if (_fsm) _fsm->Trans(s);
}

void UnitController::PlayAnim(const std::string& name, int layer) {
    if (!anim || anim->CurrentStateName(layer) == name) return;
    anim->Play(name, layer);
}

void UnitController::PickUpProp(Prop_Base* go) {
    if (!go) return;
    pickCD = 1;
    // Hold sets prop first, so Handle runs with the item already in hand. When Handle returns true
    // the item is finished with, and the hand is emptied again.
    auto* held = Hold(go);
    if (held && held->Handle(this, true)) {
        held->Dead();
        prop = nullptr;
    }
}

HeldProp* UnitController::Hold(Prop_Base* go) {
    auto* held = dynamic_cast<HeldProp*>(go);
    engine::Node* item = go->node();
    item->SetParent(handRoot.get() ? handRoot.get() : node(), false);
    item->SetLocalRotation(
        engine::Quaternion::Euler(held ? held->HoldAngle() : engine::Vector3::zero()));
    item->SetLocalPosition(held ? held->HoldVector() : engine::Vector3::zero());
    // Multiplies the item's own size: at a hold scale of 0.5 an item of size 2 becomes 1, and
    // Unscale's factor of 2 restores it.
    item->SetLocalScale(item->localScale() * (held ? held->HoldScale() : 1.0f));
    prop = go;
    return held;
}

HeldProp* UnitController::Unscale(Prop_Base* p) {
    auto* held = dynamic_cast<HeldProp*>(p);
    const float scale = held ? held->HoldScale() : 1.0f;
    // A zero scale cannot be undone, and the test avoids dividing by it.
    if (scale != 0) p->node()->SetLocalScale(p->node()->localScale() * (1.0f / scale));
    return held;
}

void UnitController::HandOverProp(UnitController* to) {
    Prop_Base* p = prop.Get();
    if (!p || !to) return;
    PlayAnim("Empty", 1);
    // Must precede Hold, or the receiver's scale would be multiplied onto this unit's.
    Unscale(p);
    prop = nullptr;
    if (HeldProp* held = to->Hold(p)) held->SetHolder(to);
}

Prop_Base* UnitController::PickDownProp() {
    Prop_Base* p = prop.Get();
    if (!p) return nullptr;
    pickCD = 1;
    PlayAnim("Empty", 1);
    // prop is cleared only after Handle, which therefore still finds the item carried.
    if (HeldProp* held = Unscale(p)) held->Handle(this, false);
    prop = nullptr;
    return p;
}

void UnitController::DropProp() {
    BattleManager* bm = BattleManager::Instance();
    // Without a battle manager the item stays in the hand.
    if (bm && prop) bm->TryDownProp(PickDownProp(), Area());
}

void UnitController::Awake() {
    agent = node()->GetOrAddComponent<engine::NavMeshAgent>();
    agent->SetStoppingDistance(1);
    agent->SetHeight(1.5f);
    agent->SetObstacleAvoidanceType(engine::ObstacleAvoidanceType::Low);
    // SoundGroup is virtual, so it is asked here and not in the constructor, where a subclass's
    // version could not be reached.
    const int group = AudioManaqer::GetMixGroup(SoundGroup());
    for (auto& slot : audio) {
        auto* src = node()->AddComponent<engine::AudioSource>();
        src->SetPlayOnAwake(true);
        src->SetMaxDistance(20);
        src->SetOutputAudioMixerGroup(group);
        slot = src;
    }
    anim = node()->GetComponentInChildren<engine::Animator>(true);
    PlayAnim("Grand");
}

void UnitController::Start() {
    // A template is placed after its set-up: the agent starts where the unit now stands.
    if (agent) agent->Warp(Pos());
    area = BattleManager::WhereArea(this);
}

void UnitController::Update() {
    if (_fsm) _fsm->Update();
    const float dt = engine::Time::deltaTime();
    time += dt;
    // One Second a frame at most, with the remainder kept: if a long frame brings time to 2.5, it
    // falls to 1.5 and the next frame ticks again. pickCD drops after Second and goes on below
    // zero.
    if (time > 1) {
        Second();
        time -= 1;
        pickCD -= 1;
    }
    time2 += dt;
    if (time2 > 0.1f) {
        // The state machine goes first, so the unit's own LoginFrame sees what it has just
        // decided.
        if (_fsm) _fsm->LoginFrame();
        LoginFrame();
        time2 -= 0.1f;
    }
}

void UnitController::OnDestroy() {
    if (_fsm) _fsm->Clear();
}
