#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "framework/KVP.h"
#include "framework/LoginTimer.h"
#include "framework/Singleton.h"
#include "map/DeathMode.h"
#include "map/NightUnit.h"
#include "units/HuntControl.h"

class AreaPoint;
class CreatObjectRule;
class Furniture_Base;
class Furniture_General;
class Furniture_Table;
class Prop_Base;
class StudentController;

// The night controller in the night's scene. Its first child holds the area nodes, in map order.
// Most members are static and act on the one live instance.
class BattleManager : public Singleton<BattleManager>, public HuntControl {
public:
    std::vector<NightUnitRef> students;
    NightUnitRef hunter;
    bool outage = false;
    float downCount = -1;
    NightUnitRef jumpStudent;
    std::vector<::AreaPoint*> areaPoint;
    std::vector<KVP<engine::Vector3, ::AreaPoint*>> raskFurniturePoint;
    std::vector<engine::Handle<Furniture_Table>> raskPropPoint;

    static inline NightUnitRef Player;
    static inline std::vector<NightUnitRef> Hunters;
    static inline bool ViewPad = false;

    // ---- area services
    static const std::vector<::AreaPoint*>& AreaPoint();
    static ::AreaPoint* WhereArea(engine::Vector3 pos);
    static ::AreaPoint* WhereArea(const NightUnit* unit);
    // The stored area of a unit: kept while it stands in no area.
    static ::AreaPoint* UpdateArea(const NightUnit* unit, ::AreaPoint* stored);
    // The student carried on the player's back, or none.
    static NightUnit* CarriedOnBack();
    static engine::Vector3 RandomPoint(const std::vector<::AreaPoint*>& list);
    static std::vector<::AreaPoint*> MoveToNext(::AreaPoint* origin, ::AreaPoint* target);
    static int MoveDis(::AreaPoint* origin, ::AreaPoint* target);
    // False when no placement point is left; the point is taken.
    static bool RandomTaskFurniture(Furniture_Base* furn, engine::Vector3& out);
    static Furniture_Table* RandomTaskTable(Prop_Base* prop);
    static std::vector<::AreaPoint*> StringToArea(const std::vector<std::string>& names);

    // ---- night flow
    static bool Outage();
    static bool BlackOut();
    static void GameStart();
    static void RenovateUsage(int value);
    // One enraged student hunts the player while everybody else withdraws. The boss hunts from
    // the start; a non-boss hunt takes the next of Hunters.
    bool CanStartHunter() const override;
    void StartHunter(bool isBoss = false) override;
    static void EndHunter();
    static StudentController* Hunter();
    // The attacker's kill starts the countdown to the loss; refused from 6 PM on the clock, while
    // another student holds the kill, or while a countdown runs.
    static void JumpKill(StudentController* attacker, DeathMode mode = DeathMode::None);
    // Reserves the kill for a student about to take the stage.
    static void WaitJumpKill(StudentController* attacker);
    // Lowers what the player holds up: the flashlight goes off.
    void CloseElecApp();
    void TryDownProp(Prop_Base* prop, ::AreaPoint* area);
    // The first "Generator" among the checked furniture of "AreaPoint2", or none.
    static Furniture_General* FindGenerator();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    template <class AreaOf>
    static int PickPlacement(size_t n, CreatObjectRule* rule, AreaOf areaOf);
    void InitArea();
    void CreatDisGraphic();
    void _UpdateArea();
    void GameEnd();
    void InBlackout();
    void InBlackin();
    void ApplySetting();
    // Works the generator in the player's name with the player's hands empty for the call.
    void OperateGenerator(bool wantRunning);
    void HunterSec();

    LoginTimerPtr hunterTimer_;
};
