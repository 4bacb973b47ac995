#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/core/Object.h"

class StudentController;

// One student's special skill: hooks the controller and the rest and flight states call at fixed
// moments, and a cooldown. Records live in dic for the whole run, one per identifier; a student
// without one gets an empty record whose hooks do nothing.
class StudentSkillData {
public:
    using Action = std::function<void(StudentSkillData&)>;
    using Condition = std::function<bool(StudentSkillData&)>;

    // A handle: a record outlives the night of the student it last served.
    engine::Handle<StudentController> stu;
    Action _Second;         // once a second while skills are active
    Action _PassiveSecond;  // once a second, always
    Condition _GrandStart;  // rest begins; true takes the rest over
    Condition _GrandEnd;    // rest may end; true takes over
    Action _LookCamera;     // the player looks at her room while she rests, or she stares
    Action _FillStart;      // she starts to flee on foot
    float skillCool = 0;
    bool InSkill = false;
    float angle = 0;

    explicit StudentSkillData(float baseSkillCool = 0) : baseSkillCool(baseSkillCool) {}

    // The record for an identifier, or null when the identifier has no skill.
    static StudentSkillData* Find(const std::string& identifier);
    static std::map<std::string, StudentSkillData>& dic();
    static float Diff();
    // Shared steps of several skills. FlashBack climbs onto the player's back when the dice and
    // the player allow it (true when it did); InFlashBack is each second on the back: a turn too
    // far kills from behind, otherwise she may let go. DisruptMonitor breaks her room's camera.
    static bool FlashBack(StudentSkillData& record);
    static void InFlashBack(StudentSkillData& record);
    static void DisruptMonitor(StudentSkillData& record, bool cd);

    void Second();
    void PassiveSecond();
    bool GrandStart();
    bool GrandEnd();
    void LookCamera();
    void FillStart();
    void ReSet();

private:
    float baseSkillCool;
};
