/*
 * Chooses a student's next room, brings her there on foot or by teleport, and hands her on to rest
 * or search. Enter does the planning: targetArea is the room she wants, and modifyArea differs
 * from it when a pipe has to be entered or left. TryTeleporting may then replace the walk. Once
 * she has arrived, CanSwitch notes the room she left, and Switch works the joining furniture,
 * plans another leg of a hunt or changes state. A loud sound comes in through HaveWave, which can
 * run Enter again from inside itself.
 */
#include "units/Stu_State_Move.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/nav/NavMeshAgent.h"
#include "framework/Tool.h"
#include "furniture/Furniture_Base.h"
#include "furniture/Furniture_Door.h"
#include "map/AreaPoint.h"
#include "map/BattleManager.h"
#include "units/PlayerController.h"
#include "units/StudentController.h"

namespace {
AreaPoint* AreaNamed(const std::string& name) {
    for (AreaPoint* a : BattleManager::AreaPoint())
        if (a->areaBaseName == name) return a;
    return nullptr;
}

AreaPoint* Pick(std::vector<AreaPoint*> list) { return Tool::RandomTake(list); }
}  // namespace

const std::map<std::string, std::function<AreaPoint*(StudentController*)>>&
Stu_State_Move::specialTarget() {
    // Built on the first call and then kept, but the rules inside run at each lookup, so a
    // favourite follows the present state of the night. Null means there is none just now.
    static const std::map<std::string, std::function<AreaPoint*(StudentController*)>> table = {
        {"Vetch",
         [](StudentController* s) {
             return Furniture_Base::IsTargetProp(s->CarriedProp(), "SexBook")
                        ? AreaNamed("AreaPoint7")
                        : nullptr;
         }},
        {"Orsine",
         [](StudentController* s) {
             return s->SkillCool() < 0 ? AreaNamed("AreaPoint4") : nullptr;
         }},
        {"Osmeth",
         [](StudentController*) -> AreaPoint* {
             AreaPoint* four = AreaNamed("AreaPoint4");
             if (BattleManager* bm = BattleManager::Instance())
                 for (const NightUnitRef& r : bm->students)
                     if (auto* o = dynamic_cast<StudentController*>(r.Get());
                         o && o->Identifier() == "Orsine" && four && o->Area() == four)
                         return four;
             return nullptr;
         }},
        {"Quillet",
         [](StudentController*) {
             return BattleManager::Outage() ? nullptr : AreaNamed("AreaPoint1");
         }},
    };
    return table;
}

Stu_State_Move::Stu_State_Move(StudentController* student)
    : StuStateBase(student, UnitState::Move, true) {
    AddCounter("waitTime", -1);
    AddCounter("lookPoint", -1, [this] {
        if (unit->agent && unit->agent->enabled()) unit->agent->SetStopped(false);
    });
    AddCounter("lastRecord", 1, [this] { LastRecord(); });
    AddEvent<AreaPoint*>("DoorLock", [this](AreaPoint* a) { DoorLock(a); });
}

void Stu_State_Move::Enter(UnitState oldId) {
    StuStateBase::Enter(oldId);
    AreaPoint* mine = unit->Area();
    PlayerController* p = Player();
    AreaPoint* interest = unit->interestPoint.key.Get();
    // Step 2. Where to.
    if (interest) {
        targetArea = modifyArea = interest;
        engine::Log::Warning("兴趣点目标" + interest->areaBaseName);
    } else {
        if (waveEnter) {
            waveEnter = false;
        } else {
            Forget(lastWave);
            const WaveInfo* w = AudioManaqer::GetStrongestWave(unit);
            if (w && !(lastWave && lastWave->point == w->point)) {
                // HaveWave may do the planning itself. A wave of power 0.7 from another room sets
                // changeState and runs a nested Enter to its end, where waveEnter skips this
                // search. Back here changeState is true, and returning keeps the outer pass from
                // planning a second journey over the first.
                HaveWave(*w);
                if (changeState) {
                    changeState = false;
                    return;
                }
            }
        }
        AreaPoint* t = GetTargetArea();
        targetArea = modifyArea = t;
    }
    AreaPoint* target = targetArea.Get();
    // Step 3. The walk target.
    if (target && mine && mine->IsPipe() != target->IsPipe()) {
        std::vector<AreaPoint*> next = BattleManager::MoveToNext(target, mine);
        AreaPoint* m = Pick(next);
        // If the draw is the target itself, her own room takes its place, so ArriveFurn is asked
        // about two different rooms. They do differ, because one is a pipe and the other is not.
        if (m == target) m = mine;
        modifyArea = m;
        if (Furniture_Base* f = m ? m->ArriveFurn(target) : nullptr) {
            engine::Node* fn = f->node();
            if (mine->IsPipe()) {
                // From inside the pipe she makes for a point behind the furniture, from a room for
                // one in front of it. With the furniture at x = 10 facing +x, that is x = 8 here
                // and x = 12 in the last branch.
                engine::Vector3 point = fn->position() - fn->forward() * 2;
                point.y += unit->Pos().y;
                unit->SetTargetPoint(point);
            } else if (unit->HasFlag(StuFlagEnum::UnableCrawl)) {
                AreaPoint* fa = f->area.Get();
                unit->SetTargetPoint(fa ? fa->RandomEntryPoint() : unit->TargetPoint());
            } else {
                unit->SetTargetPoint(fn->position() + fn->forward() * 2);
            }
        }
    } else if (target) {
        if (interest)
            unit->SetTargetPoint(target->ClosestEntryPoint(unit->interestPoint.value));
        else if (IsHunter() && p)
            unit->SetTargetPoint(target->ClosestEntryPoint(p->Pos()));
        else
            unit->SetTargetPoint(target->RandomEntryPoint());
    }
    // Step 4. Perhaps a teleport.
    if (unit->HasFlag(StuFlagEnum::AlwayTeleport)) {
        // Teleporting drops stamina to -physicalMax unless she is crazy, so the refill has to come
        // after it: with physicalMax 100 she goes to -100 and then to 50. lastAvoid makes Switch
        // prefer rest to a search.
        lastAvoid = true;
        unit->Teleporting();
        unit->SetStamina(0.5f * attribute->physicalMax);
    } else if (!TryTeleporting(target, unit->TargetPoint())) {
        return;
    }
    unit->PlayAnim(unit->InCrawl() ? "Grand_Crawl" : "Grand");
}

AreaPoint* Stu_State_Move::GetTargetArea() {
    AreaPoint* mine = unit->Area();
    PlayerController* p = Player();
    if (!mine) return nullptr;
    // Step 1. Away from the door that held her.
    if (OldId() == UnitState::ATTACK) {
        // A neighbour joined by something other than a door counts as open. CanMove is not asked,
        // so the room she came from may be drawn too.
        std::vector<AreaPoint*> open;
        for (const auto& e : mine->adjacent) {
            auto* door = dynamic_cast<Furniture_Door*>(e.value.Get());
            if (e.key.Get() && !(door && door->lockDoor)) open.push_back(e.key.Get());
        }
        if (AreaPoint* a = SelectArea(open)) return a;
    }
    // Step 2. The hunt.
    if ((BattleManager::BlackOut() || IsHunter()) && p && p->Area()) return p->Area();
    // Step 3. A sound.
    if (lastWave) {
        AreaPoint* wa = BattleManager::WhereArea(lastWave->point);
        if (!wa) {
            const std::string origin = lastWave->origin && lastWave->origin->UnitNode()
                                           ? lastWave->origin->UnitNode()->name()
                                           : "null";
            engine::Log::Error("声音找不到区域 来源单位" + origin + "自己区域" +
                               mine->areaBaseName + "强度" + std::to_string(lastWave->Power(unit)) +
                               "位置" + std::to_string(lastWave->point.x) + "," +
                               std::to_string(lastWave->point.z) + "创建者" + origin);
            return Fallback(mine);
        }
        // ColdAllows takes no account of lastArea, so a sound can call her back to the room she
        // has just left. If the base rule bars the room itself, the rooms from MoveToNext are
        // tried in random order.
        if (ColdAllows(wa)) return wa;
        for (AreaPoint* n : Tool::RandomOrdering(BattleManager::MoveToNext(wa, mine)))
            if (ColdAllows(n)) return n;
        return Fallback(mine);
    }
    // Step 4. Her favourite room.
    const auto& special = specialTarget();
    if (auto it = special.find(unit->Identifier()); it != special.end()) {
        if (Tool::Random01(0.5f)) {
            AreaPoint* fav = it->second(unit);
            return fav ? fav : Fallback(mine);
        }
    }
    // Step 5. Drawn toward the player.
    if (p && p->Area() && p->Area() != mine && Chance(attribute->ignoble, 10)) {
        std::vector<AreaPoint*> toward;
        for (AreaPoint* n : BattleManager::MoveToNext(mine, p->Area()))
            if (ColdAllows(n)) toward.push_back(n);
        if (AreaPoint* a = SelectArea(toward)) return a;
    }
    // Step 6. Pipes lead on.
    if (mine->IsPipe())
        if (AreaPoint* a = mine->RandomAdjacentArea(
                [this](const AreaPoint* a) { return CanMove(const_cast<AreaPoint*>(a)); }))
            return a;
    return Fallback(mine);
}

// Widens the choice in three passes: neighbours that CanMove accepts, then lastArea as well, then
// any neighbour at all. In a dead end whose single neighbour is lastArea, the first pass finds
// nothing and the second can send her back.
AreaPoint* Stu_State_Move::Fallback(AreaPoint* mine) {
    std::vector<AreaPoint*> allowed;
    for (const auto& e : mine->adjacent)
        if (AreaPoint* n = e.key.Get(); n && CanMove(n)) allowed.push_back(n);
    if (AreaPoint* a = SelectArea(allowed)) return a;
    if (AreaPoint* a = mine->RandomAdjacentArea(
            [this](const AreaPoint* a) { return ColdAllows(const_cast<AreaPoint*>(a)); }))
        return a;
    return mine->RandomAdjacent();
}

AreaPoint* Stu_State_Move::SelectArea(const std::vector<AreaPoint*>& candidates) {
    if (unit->HasFlag(StuFlagEnum::LikePipe)) {
        std::vector<AreaPoint*> pipes;
        for (AreaPoint* a : candidates)
            if (a->IsPipe()) pipes.push_back(a);
        if (!pipes.empty()) return Pick(pipes);
    }
    return Pick(candidates);
}

bool Stu_State_Move::CanMove(AreaPoint* area) {
    if (area && area == lastArea.Get()) {
        engine::Log::Warning(unit->Name() + "尝试前往" + area->areaBaseName + "与上次区域相同");
        return false;
    }
    return StuStateBase::CanMove(area);
}

bool Stu_State_Move::TryTeleporting(AreaPoint* area, engine::Vector3 point) {
    AreaPoint* mine = unit->Area();
    const float blackoutSpace = BattleManager::BlackOut() ? 0 : 0.8f;
    if (!area) engine::Log::Error("错误，没有区域");
    const bool allowed = area && mine && !BattleManager::Outage() && !IsHunter() &&
                         !unit->HasFlag(StuFlagEnum::NoTeleport) && area != mine &&
                         !mine->IsAdjacent(area) && !area->inLockDoor && ColdAllows(area);
    // Neighbouring rooms are left to walking. The test of allowed must come first, because it
    // proves mine is not null. A locked room of her own raises the odds: mysterious 4 then counts
    // as 6 against 15.
    if (allowed && Chance(attribute->mysterious * (mine->inLockDoor ? 1.5f : 1), 15)) {
        lastAvoid = true;
        PlayerController* p = Player();
        if (p && area == p->Area()) {
            AreaPoint* n =
                area->RandomAdjacentArea([](const AreaPoint* a) { return !a->IsPipe(); });
            if (!n || n == mine || n->IsAdjacent(mine)) return false;
            // With the player in the wanted room she lands next door and walks the rest.
            // Teleporting jumps to the target point, so that is set to the landing place before
            // the jump and back to the real goal after it.
            unit->SetTargetPoint(n->RandomEntryPoint());
            unit->Teleporting();
            unit->SetTargetPoint(point);
            unit->SetStamina(0.5f * attribute->physicalMax);
        } else {
            unit->Teleporting();
            // If the point she jumped to lies in the wanted room, the journey is over and stamina
            // stays as Teleporting left it. Otherwise there is still a way to walk, so she gets
            // half her stamina and a new target.
            if (BattleManager::WhereArea(point) == area && !IsHunter()) return true;
            unit->SetStamina(0.5f * attribute->physicalMax);
            unit->SetTargetPoint(area->RandomEntryPoint());
        }
        unit->AutoAnim();
        return true;
    }
    unit->AutoAnim();
    unit->PlayAudio(UnitAudioState::Move, blackoutSpace);
    return false;
}

void Stu_State_Move::LoginFrame() {
    StuStateBase::LoginFrame();
    unit->SetStamina(unit->Stamina() - 0.03f * attribute->physicalRe);
    Forget(lastWave);
    NormalLoginFrame();
}

bool Stu_State_Move::CanSwitch() {
    // A query with side effects, whose order counts: lastArea takes the room on record before
    // UpdateArea replaces it, so that CanMove can later refuse the room she came from.
    if (!unit->arrive) return false;
    lastArea = unit->Area();
    unit->area = BattleManager::UpdateArea(unit, unit->area.Get());
    AreaPoint* t = targetArea.Get();
    AreaPoint* m = modifyArea.Get();
    if (Furniture_Base* f = t && m ? t->ArriveFurn(m) : nullptr;
        f && Tool::LoginDis(f->node(), unit) <= 3)
        Face(f->node()->position());
    engine::Log::Warning(unit->Name() + "到达目的地" + (unit->arrive ? "True" : "False"));
    return true;
}

void Stu_State_Move::Switch() {
    // Cleared first, since Enter puts an interest point before everything else, and a hunt that
    // starts a new leg below would turn back to the one already reached.
    unit->ClearInterestPoint();
    AreaPoint* t = targetArea.Get();
    AreaPoint* m = modifyArea.Get();
    AreaPoint* mine = unit->Area();
    PlayerController* p = Player();
    if ((m && m->IsPipe()) || (t && t->IsPipe())) {
        if (Furniture_Base* f = t && m ? m->ArriveFurn(t) : nullptr) {
            f->Handle(unit);
            if (unit->State() != UnitState::Move) return;
        }
    } else if ((BattleManager::BlackOut() || IsHunter()) && p && p->Area() != mine) {
        Enter(_id);
        return;
    }
    if (lastAvoid || (t && t->IsPipe()) || (mine && mine->IsPipe()))
        Trans(UnitState::GRAND);
    else
        Trans(UnitState::PATROL);
}

void Stu_State_Move::LastRecord() {
    SetCounter("lastRecord", 1);
    const engine::Vector3 me = unit->Pos();
    // Moving, she keeps the old record: only standing still is counted.
    if (engine::Vector3::HorizontalDistance(me, lastRecordPos) >= 0.1f) return;
    if (Nudge(lagsCount)) Trans(UnitState::GRAND);
    lastRecordPos = me;
}

void Stu_State_Move::HaveWave(const WaveInfo& wave) {
    StuStateBase::HaveWave(wave);
    if (unit->interestPoint.key || IsHunter()) return;
    Forget(lastWave);
    const float p = wave.Power(unit);
    if (p <= 0) return;
    if (NothingNew(lastWave, wave, p)) return;
    // A wave of power 0.3 earns a glance. From 0.5 on it is stored and acted on: with a new plan
    // if it came from another room, with a search if it came from this one and this is not
    // lastArea.
    if (p < 0.5f) {
        Glance(wave.point);
        return;
    }
    lastWave = wave;
    waveEnter = true;
    AreaPoint* mine = unit->Area();
    if (BattleManager::WhereArea(wave.point) != mine) {
        changeState = true;
        Enter(OldId());
    } else if (mine != lastArea.Get()) {
        changeState = true;
        unit->SetState(UnitState::PATROL);
    }
}

void Stu_State_Move::HaveFlash(StudentController* student) {
    StuStateBase::HaveFlash(student);
    if (student != unit) return;
    if (PlayerController* p = Player()) Face(p->Pos());
    Trans(UnitState::Chase);
}

void Stu_State_Move::DoorLock(AreaPoint* area) {
    if (!area || area != unit->Area() || !Chance(attribute->mysterious, 10)) return;
    lastAvoid = true;
    AreaPoint* t = targetArea.Get();
    // Teleporting goes to the target point. The present one is kept if its room is unlocked, no
    // pipe and not this one; otherwise a new point has to be set before the jump.
    if (!t || t->inLockDoor || t == area || t->IsPipe()) {
        // One draw among the open rooms; with none there is nowhere to slip to.
        std::vector<AreaPoint*> open;
        for (AreaPoint* a : BattleManager::AreaPoint())
            if (!a->inLockDoor && !a->IsPipe()) open.push_back(a);
        if (open.empty()) return;
        unit->SetTargetPoint(Pick(open)->RandomEntryPoint());
    }
    unit->Teleporting();
}

void Stu_State_Move::Exit(UnitState) {
    lastAvoid = false;
    unit->ClearInterestPoint();
    // Does what the lookPoint counter would have done, so that leaving in the middle of a look
    // does not pass a stopped agent to the next state.
    if (unit->agent && unit->agent->enabled()) unit->agent->SetStopped(false);
}
