#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "units/HeldProp.h"

namespace engine {
class MeshRenderer;
}
class Furniture_Table;
class PlayerController;
class StudentController;
class UnitController;

// A portable item. What it does lives in two tables keyed by its identifier and "_Up", "_Down" or
// "_Update"; a rule that returns true used the item up. Each frame the holder's "_Update" rule
// runs. The item is in one place at a time: a hand, a table, or lying in a room.
class Prop_Base : public engine::Behaviour, public HeldProp {
public:
    using StudentRule = std::function<bool(Prop_Base*, StudentController*)>;
    using PlayerRule = std::function<bool(Prop_Base*, PlayerController*)>;

    // The base of the harmless time an item grants a student, in seconds.
    static constexpr int _idleTime = 32;

    StudentRule propStudentUpdate;
    PlayerRule propPlayerUpdate;
    engine::Handle<UnitController> unit;
    engine::Handle<Furniture_Table> table;
    std::string showName;
    std::string propName;
    engine::Vector3 vector;
    engine::Vector3 angle;
    float scale = 0.8f;
    engine::Handle<StudentController> relatedUnit;
    float value = 0;
    std::vector<engine::MeshRenderer*> renderers;

    // The difficulty the rules scale by, taken once at first use; tests may set it.
    static inline int Diff = -1;
    static int Difficulty();
    static std::map<std::string, StudentRule> dicStudentPick;
    static std::map<std::string, PlayerRule> dicPlayerPick;

    static bool IsTargetProp(const Prop_Base* prop, const std::string& name);
    bool Outline(UnitController* who, bool state);

    // ---- HeldProp
    engine::Vector3 HoldAngle() const override { return angle; }
    engine::Vector3 HoldVector() const override { return vector; }
    float HoldScale() const override { return scale; }
    bool Handle(UnitController* who, bool ispickUp) override;
    void SetHolder(UnitController* who) override;
    void Dead() override;

    void Awake() override;
    void Update() override;

private:
    void LeaveWhereItWas(UnitController* taker);
};
