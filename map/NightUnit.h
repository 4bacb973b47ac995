#pragma once
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Object.h"

class Furniture_Base;
class Prop_Base;

// What the night's code asks of a unit. The player and the students implement it, so that areas,
// furniture and sound waves need no unit headers.
class NightUnit {
public:
    virtual ~NightUnit() = default;
    virtual engine::Node* UnitNode() const = 0;
    virtual bool IsPlayer() const = 0;
    // Students with the Earplug flag hear everything at half the bonus.
    virtual bool HasEarplug() const { return false; }
    virtual float PickCD() const { return 0; }
    virtual Prop_Base* CarriedProp() const { return nullptr; }
    virtual void SetCarriedProp(Prop_Base*) {}
    virtual bool PrefersFurniture(const std::string&) const { return false; }
    // Students with NoUpdateCheckTime leave a furniture's last-use time alone.
    virtual bool KeepsCheckTime() const { return true; }
    // The unit forgets the furniture it was operating.
    virtual void ClearOperateFurniture(Furniture_Base*) {}
};

// A unit reference that reads empty once the unit's node is gone.
class NightUnitRef {
public:
    NightUnitRef() = default;
    NightUnitRef(NightUnit* u) : unit_(u), life_(u ? u->UnitNode() : nullptr) {}
    NightUnit* Get() const { return life_ ? unit_ : nullptr; }
    NightUnit* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool Is(const NightUnit* u) const { return u && Get() == u; }

private:
    NightUnit* unit_ = nullptr;
    engine::Handle<engine::Node> life_;
};
