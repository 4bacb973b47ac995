#pragma once
#include <string>

#include "engine/math/Vector3.h"

class AreaPoint;
class Prop_Base;
class StudentController;

// What furniture and item rules ask of a student beyond the unit: harmlessness, pace, courage,
// skill timer, where she wants to go. The student controller serves it; a student that does not
// simply feels none of these effects.
class RuleStudent {
public:
    virtual ~RuleStudent() = default;
    virtual int NoThreat() const = 0;
    virtual void SetNoThreat(int seconds) = 0;
    virtual float BaseSpeed() const = 0;
    virtual void SetBaseSpeed(float value) = 0;
    virtual float Terror() const = 0;
    virtual void SetTerror(float value) = 0;
    virtual float SkillCool() const = 0;
    virtual void SetSkillCool(float value) = 0;
    virtual float PhysicalRe() const = 0;
    // The name the player knows her by.
    virtual std::string ShownName() const = 0;
    virtual bool IsPreference(const Prop_Base* prop) const = 0;
    virtual void SetInterestPoint(AreaPoint* area, engine::Vector3 point) = 0;
    // Jumps to her target point.
    virtual void Teleporting() = 0;

    static RuleStudent* Of(StudentController* stu);
};
