/*
 * Turns a student's grades into the numbers her rules read. Init binds a copy to its student,
 * picks each number from a row running from grade E to S, scales some of them, and passes starting
 * stamina and speed on to the unit. Path works apart from Init and turns room names into rooms on
 * demand. Init should follow the unit's Awake, since without an agent the avoidance settings and
 * speed are not applied.
 */
#include "units/UnitData_SO.h"

#include "engine/nav/NavMeshAgent.h"
#include "framework/Tool.h"
#include "map/AreaPoint.h"
#include "map/BattleManager.h"
#include "units/StudentController.h"

namespace {
using D = UnitData_SO;
const bool kRegistered = engine::TypeRegistry::Asset<D>("UnitData_SO")
                             .Field("id", &D::id)
                             .Field("name", &D::name)
                             .Field("Identifier", &D::Identifier)
                             .Field("customIcon", &D::customIcon)
                             .Field("haloIcon", &D::haloIcon)
                             .Field("music", &D::music)
                             .Field("AudioCfg", &D::AudioCfg)
                             .Field("AttrCfg", &D::AttrCfg)
                             .Field("attackMinCount", &D::attackMinCount)
                             .Field("attackMaxCount", &D::attackMaxCount)
                             .Field("messages", &D::messages)
                             .Done();

// All six values must have one type, so float rows need the f suffix throughout and the attack
// counts stay int.
template <class T>
T Graded(Rank r, T e, T d, T c, T b, T a, T s) {
    return Tool::EnumValue(r, e, d, c, b, a, s);
}
}  // namespace

void UnitData_SO::Init(StudentController* student) {
    unit = student;
    if (student) {
        student->node()->SetName(name);
        if (student->agent) {
            student->agent->SetAvoidancePriority(AttrCfg ? AttrCfg->avoidancePriority : 0);
            student->agent->SetRadius(0.4f);
        }
    }
    resistance = 0;
    // A definition without AttrCfg is treated as grade E in everything.
    static const UnitAttrData_SO kNoGrades;
    const UnitAttrData_SO& g = AttrCfg ? *AttrCfg : kNoGrades;
    speed = Graded(g.E_speed, 1.8f, 2.3f, 2.65f, 3.0f, 3.35f, 3.7f);
    sightRange = Graded(g.E_sightRange, 12.0f, 14.5f, 16.0f, 17.5f, 19.0f, 22.0f);
    physicalMax = Graded(g.E_physicalMax, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f);
    physicalRe = Graded(g.E_surprise, 0.4f, 0.6f, 0.7f, 0.8f, 0.9f, 1.2f);
    // Falls from 11 to 4 as the grade rises, while the rows above climb.
    attackSpeed = Graded(g.E_attackSpeed, 11.0f, 9.0f, 8.0f, 7.0f, 6.0f, 4.0f);
    mysterious = Graded(g.E_mysterious, 0.0f, 2.0f, 4.0f, 6.0f, 8.0f, 10.0f);
    ignoble = Graded(g.E_ignoble, 2.0f, 4.0f, 5.0f, 6.0f, 7.0f, 10.0f);
    attackMinCount = Graded(g.E_attackSpeed, 0, 0, 0, 1, 1, 2);
    attackMaxCount = Graded(g.E_attackSpeed, 0, 0, 1, 1, 2, 3);
    float staminaFactor = Graded(g.E_physical, 90.0f, 78.0f, 70.0f, 62.0f, 54.0f, 40.0f);
    // The rows above assign afresh, so a second Init does not shrink these twice. Speed ends
    // between 1.44 (E) and 2.96 (S). The stamina below uses the reduced physicalRe: with E for
    // E_physical and E_surprise it is -1.5 * 90 * 0.32 = -43.2.
    speed *= 0.8f;
    sightRange *= 0.8f;
    physicalRe *= 0.8f;
    if (!student) return;
    // Every student starts the night exhausted and rests first.
    student->SetStamina(-1.5f * staminaFactor * physicalRe);
    if (student->agent && student->agent->enabled()) student->SetSpeed(speed);
}

const std::vector<engine::Handle<AreaPoint>>& UnitData_SO::Path() {
    // Only the first handle is tested: once its room is gone, the whole list is taken as stale and
    // resolved again. An empty result is not remembered, so the names are looked up at the next
    // call too.
    if (path.empty() || !path.front()) {
        path.clear();
        if (AttrCfg)
            for (AreaPoint* a : BattleManager::StringToArea(AttrCfg->path_s)) path.emplace_back(a);
    }
    return path;
}
