#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/core/NodeRef.h"
#include "framework/FsmSystem.h"
#include "framework/UnitState.h"
#include "map/NightUnit.h"
#include "units/BaseMono.h"

namespace engine {
class Animator;
class AudioSource;
class NavMeshAgent;
}  // namespace engine
class AreaPoint;
class Furniture_Base;
class HeldProp;
class Prop_Base;

// What the player and the students share: agent, three sound sources, animator, room, aim,
// crawling, stamina, sanity, the carried item, and the three rhythms (frame, 0.1 s, second).
class UnitController : public BaseMono, public NightUnit {
public:
    engine::NavMeshAgent* agent = nullptr;
    // 0 steps and running, 1 breathing (the player's convention).
    std::array<engine::Handle<engine::AudioSource>, 3> audio;
    engine::Animator* anim = nullptr;
    engine::Handle<AreaPoint> area;
    engine::Handle<Furniture_Base> operateFurniture;
    bool inCrawl = false;
    int pickCD = 1;
    engine::Handle<Prop_Base> prop;
    engine::NodeRef handRoot;
    engine::NodeRef headRoot;
    UnitState state = UnitState::GRAND;
    std::unique_ptr<FsmSystem<UnitState>> _fsm;
    float stamina = 0;
    float san = 100;
    float sanMax = 100;
    float time = 0;
    float time2 = 0;

    // The stored room, else the room the unit stands in now (not stored).
    AreaPoint* Area() const;
    void SetArea(AreaPoint* a);
    Furniture_Base* OperateFurniture() const { return operateFurniture.Get(); }
    void SetOperateFurniture(Furniture_Base* furn);

    virtual bool InCrawl() const { return inCrawl; }
    virtual void SetInCrawl(bool value) { inCrawl = value; }
    virtual float Stamina() const { return stamina; }
    virtual void SetStamina(float value) { stamina = value; }
    virtual float San() const { return san; }
    virtual void SetSan(float value) { san = value; }
    virtual float Speed() const;
    virtual void SetSpeed(float value);

    // A jump: the agent warps (no path), then the room is taken again.
    void SetPos(engine::Vector3 p) override;
    engine::Vector3 CenterPos() const override;
    UnitState State() const { return state; }
    void SetState(UnitState s);

    // Plays a state unless that layer already shows it, so repeated calls do not restart it.
    void PlayAnim(const std::string& name, int layer = 0);
    void PickUpProp(Prop_Base* go);
    Prop_Base* PickDownProp();
    // Passes the carried item straight into another's hand without the item's put-down or
    // pick-up rules: a rescued student's twin carries on with it, and must not be rescued by it
    // a second time.
    void HandOverProp(UnitController* to);
    // Sends what the unit holds to the nearest free table, so it outlives the unit.
    void DropProp();

    virtual void LoginFrame() = 0;
    virtual void Second() = 0;

    // ---- NightUnit
    engine::Node* UnitNode() const override { return node(); }
    float PickCD() const override { return static_cast<float>(pickCD); }
    Prop_Base* CarriedProp() const override { return prop.Get(); }
    void SetCarriedProp(Prop_Base* p) override;
    void ClearOperateFurniture(Furniture_Base* furn) override;

    // The unit's set-up, at creation: whoever creates a unit may use its agent at once.
    void Awake() override;
    // Takes the room it stands in once placed.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    // Puts the item in this unit's hand (place, turn, size) and makes it the carried one.
    HeldProp* Hold(Prop_Base* go);
    // Gives the item back the size it had before it came into the hand.
    static HeldProp* Unscale(Prop_Base* p);

    // The mixer group the unit's three sources play through.
    virtual std::string SoundGroup() const = 0;
};
