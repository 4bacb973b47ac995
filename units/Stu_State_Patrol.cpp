/*
 * Leads a student through the furniture of her room, piece by piece. Enter decides whether the
 * list in furnitures is kept, rebuilt or dropped in favour of the Move state, and MoveTarget sends
 * her to the front entry. Once she is there CanSwitch lets Switch run: its first call starts a
 * pause, later ones count it down, and the last works the furniture, removes the front entry and
 * picks what follows. In a hunt or a blackout Enter aims at the player instead.
 */
#include "units/Stu_State_Patrol.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "framework/Tool.h"
#include "furniture/Furniture_Base.h"
#include "furniture/Furniture_Table.h"
#include "map/AreaPoint.h"
#include "map/BattleManager.h"
#include "ui/PlayWnd.h"
#include "units/PlayerController.h"
#include "units/StudentController.h"

Stu_State_Patrol::Stu_State_Patrol(StudentController* student)
    : StuStateBase(student, UnitState::PATROL, true) {
    AddCounter("lookPoint", -1, [this] {
        if (unit->agent && unit->agent->enabled()) unit->agent->SetStopped(false);
        // HaveWave plays Look when she turns to a faint sound, so the walking animation has to be
        // restored along with the agent.
        unit->PlayAnim("Move");
    });
    AddCounter("lastRecord", 1, [this] { LastRecord(); });
    AddEvent<AreaPoint*>("DoorLock", [this](AreaPoint* a) { DoorLock(a); });
}

Furniture_Base* Stu_State_Patrol::First() const {
    return furnitures.empty() ? nullptr : furnitures.front().Get();
}

void Stu_State_Patrol::Enter(UnitState oldId) {
    StuStateBase::Enter(oldId);
    PlayerController* p = Player();
    AreaPoint* mine = unit->Area();
    // Step 2. The hunt walks straight at the player.
    if (IsHunter() || BattleManager::BlackOut()) {
        if (!p || p->Area() != mine) {
            Trans(UnitState::Move);
            return;
        }
        Furniture_Base* hide = p->OperateFurniture();
        // A hiding player is sought at the furniture he uses, not at his own position.
        unit->SetTargetPoint(p->State() == UnitState::Hiding && hide ? hide->node()->position()
                                                                     : p->Pos());
        arriveTarget = false;
        unit->PlayAnim("Move");
        return;
    }
    // Step 3. After a chase, or sent to this very room: a fresh search.
    if (oldId == UnitState::KILL || oldId == UnitState::Chase ||
        (unit->interestPoint.key && unit->interestPoint.key.Get() == mine)) {
        CreatCheckList();
    } else {
        // Step 4. A loud wave may lead her away first.
        Forget(lastWave);
        const WaveInfo* w = AudioManaqer::GetStrongestWave(unit);
        if (w && !(lastWave && lastWave->point == w->point)) {
            const WaveInfo wave = *w;
            HaveWave(wave);
            // Whether HaveWave accepted the wave is read back from lastWave: one it turned down,
            // at power 0.3 for example, leaves another point there, or none.
            if (lastWave && lastWave->point == wave.point) {
                if (BattleManager::WhereArea(wave.point) != mine) {
                    furnitures.clear();
                    Trans(UnitState::Move);
                    return;
                }
                arriveTarget = false;
                unit->SetTargetPoint(wave.point);
            }
        }
        // A list is good for 30 on the RealTime clock: made at 10, it is kept at 40 and made anew
        // at 41. A different room calls for a new list at once.
        if (mine != lastArea.Get() || static_cast<int>(PlayWnd::RealTime()) - lastTime > 30)
            CreatCheckList();
    }
    // Step 5. Nothing left to search here.
    std::erase_if(furnitures, [](const auto& h) { return !h; });
    if (furnitures.empty()) {
        if (!BattleManager::BlackOut()) {
            Trans(UnitState::Move);
            return;
        }
        CreatCheckList();
    }
    arriveTarget = false;
    unit->PlayAnim("Move");
    MoveTarget();
}

// Preferred pieces escape the flags and the random cut below and go to the front; the others are
// filtered, thinned and shuffled behind them. The room and time noted here are what Enter checks
// to see whether the list is still good.
void Stu_State_Patrol::CreatCheckList() {
    AreaPoint* mine = unit->Area();
    lastArea = mine;
    lastTime = static_cast<int>(PlayWnd::RealTime());
    std::vector<Furniture_Base*> list;
    if (mine)
        for (const auto& h : mine->checkPoint)
            if (Furniture_Base* f = h.Get()) list.push_back(f);
    auto tableItem = [](Furniture_Base* f) -> Prop_Base* {
        auto* t = dynamic_cast<Furniture_Table*>(f);
        return t ? t->Prop() : nullptr;
    };
    std::erase_if(list, [&](Furniture_Base* f) { return unit->IsIgnore(tableItem(f)); });
    std::vector<Furniture_Base*> preferred;
    for (Furniture_Base* f : list)
        if (unit->IsPreference(f) || unit->IsPreference(tableItem(f))) preferred.push_back(f);
    std::erase_if(list, [&](Furniture_Base* f) {
        return std::find(preferred.begin(), preferred.end(), f) != preferred.end();
    });
    if (unit->HasFlag(StuFlagEnum::NotChecking)) {
        list.clear();
    } else {
        if (unit->HasFlag(StuFlagEnum::NoCheckLastFurniture)) {
            const int now = static_cast<int>(PlayWnd::RealTime());
            std::erase_if(list, [now](Furniture_Base* f) { return now - f->lastOperatetime > 30; });
        }
        if (!unit->HasFlag(StuFlagEnum::CheckDed))
            std::erase_if(list, [](Furniture_Base* f) { return f->FurnitureName() == "Ded"; });
        // Thins the list at random but leaves at least one piece. With ignoble 40 and 8 pieces,
        // min(6, 7) removes 6 and 2 stay; with ignoble 0 and 3 pieces, min(10, 2) leaves 1. An
        // empty list gives -1 and the loop does not run.
        const int n = std::min(static_cast<int>(std::floor(10 - 0.1f * attribute->ignoble)),
                               static_cast<int>(list.size()) - 1);
        for (int i = 0; i < n; ++i)
            list.erase(list.begin() + Tool::RandomInt(0, static_cast<int>(list.size())));
        list = Tool::RandomOrdering(list);
    }
    furnitures.clear();
    for (Furniture_Base* f : preferred) furnitures.emplace_back(f);
    for (Furniture_Base* f : list) furnitures.emplace_back(f);
    PlayerController* p = Player();
    if (IsHunter() && p && p->State() == UnitState::Hiding && p->OperateFurniture())
        furnitures.emplace_back(p->OperateFurniture());
}

void Stu_State_Patrol::MoveTarget() {
    Furniture_Base* f = First();
    if (!f) return;
    const engine::Vector3 me = unit->Pos();
    engine::Vector3 point = f->node()->position();
    // The node's position may lie inside the furniture, out of reach, so the collider's nearest
    // point to her is taken, at her own height.
    if (auto* c = f->node()->GetComponentInChildren<engine::Collider>())
        point = engine::Physics::ClosestPoint(*c, me);
    point.y = me.y;
    unit->SetTargetPoint(point);
}

void Stu_State_Patrol::LoginFrame() {
    StuStateBase::LoginFrame();
    Forget(lastWave);
    unit->SetStamina(unit->Stamina() - 0.03f * attribute->physicalRe);
    NormalLoginFrame();
}

bool Stu_State_Patrol::CanSwitch() {
    Furniture_Base* f = First();
    // LookAhead may find the wanted piece in front of her before she reaches the point, and that
    // is near enough.
    return unit->arrive || (f && f == unit->OperateFurniture());
}

void Stu_State_Patrol::Switch() {
    if (!arriveTarget) {
        if (!unit->OperateFurniture()) {
            AreaPoint* a = unit->Area();
            Furniture_Base* nearest = nullptr;
            float best = 0;
            if (a)
                for (const auto& h : a->checkPoint)
                    if (Furniture_Base* f = h.Get()) {
                        const float d =
                            engine::Vector3::HorizontalDistance(f->node()->position(), unit->Pos());
                        if (!nearest || d < best) nearest = f, best = d;
                    }
            if (nearest) Face(nearest->node()->position());
        }
        arriveTarget = true;
        unit->PlayAnim("Grand");
        waitTime = 2;
        // Standing on her own target keeps arrive true, so CanSwitch goes on letting Switch be
        // called. At 0.1 a call, the 2 in waitTime lasts about twenty calls.
        unit->SetTargetPoint(unit->Pos());
        return;
    }
    waitTime -= 0.1f;
    if (waitTime > 0) return;
    Furniture_Base* f = unit->OperateFurniture();
    if (!f) f = First();
    if (f) {
        if (!unit->HasFlag(StuFlagEnum::NotChecking) || IsHunter()) {
            unit->SetOperateFurniture(f);
            f->Handle(unit);
        }
        // The front entry goes even if the furniture ahead was worked in its place, so the list
        // shrinks and the search comes to an end.
        if (!furnitures.empty()) furnitures.erase(furnitures.begin());
    }
    if (unit->State() != UnitState::PATROL) return;
    std::erase_if(furnitures, [](const auto& h) { return !h; });
    if (furnitures.empty()) {
        Trans(UnitState::Move);
    } else if (Chance(attribute->physicalMax - unit->Stamina(), attribute->physicalMax)) {
        // The more tired she is, the likelier the rest: with physicalMax 100 and stamina 40 the
        // weight is 60 against 100.
        Trans(UnitState::GRAND);
    } else {
        Enter(_id);
    }
}

void Stu_State_Patrol::LastRecord() {
    SetCounter("lastRecord", 1);
    const engine::Vector3 me = unit->Pos();
    // The pause before a piece is no sign of being stuck, so standing still counts only after
    // waitTime has run out.
    if (waitTime <= 0 && engine::Vector3::HorizontalDistance(me, lastRecordPos) < 0.1f &&
        Nudge(lagsCount))
        Trans(UnitState::GRAND);
    lastRecordPos = me;
}

void Stu_State_Patrol::HaveWave(const WaveInfo& wave) {
    StuStateBase::HaveWave(wave);
    Forget(lastWave);
    const float p = wave.Power(unit);
    if (p <= 0 || waitTime > 0) return;
    if (NothingNew(lastWave, wave, p)) return;
    if (p < 0.5f) {
        if (Glance(wave.point)) unit->PlayAnim("Look");
        return;
    }
    lastWave = wave;
}

void Stu_State_Patrol::HaveFlash(StudentController* student) {
    StuStateBase::HaveFlash(student);
    if (student != unit) return;
    if (PlayerController* p = Player()) Face(p->Pos());
    // The list goes only if the chase is taken up; a refused Trans leaves the search as it was.
    if (Trans(UnitState::Chase)) furnitures.clear();
}

void Stu_State_Patrol::DoorLock(AreaPoint* area) {
    if (!area || area != unit->Area() || !Chance(attribute->mysterious, 10)) return;
    AreaPoint* next = area->RandomAdjacent();
    if (!next || !next->inLockDoor) return;
    // One draw among the open rooms; with every room locked there is nowhere to slip to.
    std::vector<AreaPoint*> open;
    for (AreaPoint* a : BattleManager::AreaPoint())
        if (!a->inLockDoor) open.push_back(a);
    if (open.empty()) return;
    unit->SetTargetPoint(Tool::RandomTake(open)->RandomEntryPoint());
    // The list belongs to the room she is leaving. The target point had to be set before, because
    // Teleporting jumps to it.
    furnitures.clear();
    unit->Teleporting();
}

void Stu_State_Patrol::Exit(UnitState) {
    if (unit->agent && unit->agent->enabled()) unit->agent->SetStopped(false);
}
