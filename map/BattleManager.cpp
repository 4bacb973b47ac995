/*
 * Runs a night on the map: it holds the areas and the distances between them, hands out places for
 * task objects and drives hunts, jump kills and the generator. Awake builds the area data and
 * subscribes to events, and GameStart later collects the hunters and tries to start a boss hunt. A
 * hunt lives on through HunterSec, which sets its own next timer each second until EndHunter. A
 * jump kill sets downCount, which Update counts down to the loss.
 */
#include "map/BattleManager.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

#include "campaign/OutpostManager.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "framework/ArchivesData_SO.h"
#include "framework/EventManager.h"
#include "framework/GameRoot.h"
#include "framework/Seam.h"
#include "framework/Tool.h"
#include "furniture/CreatObjectRule.h"
#include "furniture/Furniture_General.h"
#include "furniture/Furniture_Table.h"
#include "furniture/Prop_Base.h"
#include "map/AreaPoint.h"
#include "map/AudioManaqer.h"
#include "map/MapRoot.h"
#include "map/MonitorPad.h"
#include "map/NamedMaterial.h"
#include "ui/PlayWnd.h"
#include "units/PlayerController.h"
#include "units/StudentController.h"

namespace {
const bool kRegistered = engine::TypeRegistry::Component<BattleManager>("BattleManager").Done();

bool Among(const AreaPoint* a, const std::vector<AreaPoint*>& list) {
    return std::find(list.begin(), list.end(), a) != list.end();
}

// The area nodes: the direct children of the controller's first child, in child order.
std::vector<AreaPoint*> AreaNodes(const engine::Node* controller) {
    std::vector<AreaPoint*> out;
    engine::Node* holder = controller->GetChild(0);
    if (!holder) return out;
    for (engine::Node* n : holder->Children())
        if (auto* a = n->GetComponent<AreaPoint>()) out.push_back(a);
    return out;
}

// Null both for a reference that no longer resolves and for a unit that is not a student.
StudentController* AsStudent(const NightUnitRef& ref) {
    return dynamic_cast<StudentController*>(ref.Get());
}

// The night's students still alive, in list order.
std::vector<StudentController*> LiveStudents(const BattleManager& bm) {
    std::vector<StudentController*> out;
    for (const NightUnitRef& ref : bm.students)
        if (StudentController* s = AsStudent(ref)) out.push_back(s);
    return out;
}

PlayerController* ThePlayer() {
    return dynamic_cast<PlayerController*>(BattleManager::Player.Get());
}

void StopAgent(PlayerController* player) {
    if (player && player->agent) player->agent->SetEnabled(false);
}
}  // namespace

// ---- area services --------------------------------------------------------------------------

const std::vector<AreaPoint*>& BattleManager::AreaPoint() {
    // The list is returned by reference, so the empty one for a missing instance has to outlive
    // the call.
    static const std::vector<::AreaPoint*> none;
    BattleManager* bm = Instance();
    return bm ? bm->areaPoint : none;
}

::AreaPoint* BattleManager::WhereArea(engine::Vector3 pos) {
    ::AreaPoint* best = nullptr;
    // InArea ignores height, so a pipe and the room below it can both contain pos. The area whose
    // height is nearest to pos.y wins: at y = 2.6 a pipe at height 3 has a gap of 0.4 and beats a
    // room at 0 with 2.6. Null means that no outline contains pos.
    float bestGap = 0;
    for (::AreaPoint* a : AreaPoint()) {
        if (!a->InArea(pos)) continue;
        const float gap = std::abs(pos.y - a->height);
        if (!best || gap < bestGap) {
            best = a;
            bestGap = gap;
        }
    }
    return best;
}

::AreaPoint* BattleManager::WhereArea(const NightUnit* unit) {
    return unit && unit->UnitNode() ? WhereArea(unit->UnitNode()->position()) : nullptr;
}

NightUnit* BattleManager::CarriedOnBack() {
    PlayerController* player = ThePlayer();
    engine::Node* back = player ? player->backRoot.get() : nullptr;
    // Only the first child of backRoot is looked at, so a carried student has to be that child.
    engine::Node* first = back ? back->GetChild(0) : nullptr;
    return first ? first->GetComponent<StudentController>() : nullptr;
}

::AreaPoint* BattleManager::UpdateArea(const NightUnit* unit, ::AreaPoint* stored) {
    if (!unit || !unit->UnitNode()) return stored;
    // Whoever rides on the player's back is wherever the player is.
    if (unit == CarriedOnBack())
        if (PlayerController* player = ThePlayer()) return player->Area();
    const engine::Vector3 pos = unit->UnitNode()->position();
    ::AreaPoint* area = stored;
    // The stored area is tried first, so a unit does not flip between overlapping outlines and the
    // full search runs only once it has left. If no area contains the position, the stored one is
    // kept, and an error is logged only when there was none.
    if (!area || !area->InArea(pos))
        if (::AreaPoint* found = WhereArea(pos)) area = found;
    if (!area)
        engine::Log::Error("错误" + unit->UnitNode()->name() + "在(" + std::to_string(pos.x) +
                           ", " + std::to_string(pos.y) + ", " + std::to_string(pos.z) +
                           ")找不到区域");
    return area;
}

// Draws an area first and then a point in it, so points are not equally likely. With two open
// areas holding 1 and 4 free points, the lone point has a chance of 1/2 and each of the others
// 1/8. The chosen point is marked as taken by AreaPoint::RandomPoint.
engine::Vector3 BattleManager::RandomPoint(const std::vector<::AreaPoint*>& list) {
    std::vector<::AreaPoint*> open;
    for (::AreaPoint* a : list)
        if (a && a->allowStart && a->HasFreeStartPoint()) open.push_back(a);
    if (open.empty()) {
        // Every start point is taken: a random entry point of a route area still puts the unit
        // somewhere sensible rather than at the world origin.
        std::vector<::AreaPoint*> any;
        // The fallback also takes areas whose allowStart is off; only null entries are left out.
        for (::AreaPoint* a : list)
            if (a) any.push_back(a);
        if (any.empty()) return engine::Vector3::zero();
        engine::Log::Warning("没有空闲的出生点");
        return any[engine::Random::Range(0, static_cast<int>(any.size()))]->RandomEntryPoint();
    }
    return open[engine::Random::Range(0, static_cast<int>(open.size()))]->RandomPoint();
}

// Breadth-first search over the adjacent lists, so the first time target leaves the queue its step
// count is the smallest. With A next to B and B next to C, A to C gives 2. Links are followed in
// the direction they are listed, so the way back can differ. 99 means no route or no origin, the
// same value AreaPoint::DisTo uses for an unknown target.
int BattleManager::MoveDis(::AreaPoint* origin, ::AreaPoint* target) {
    if (origin == target) return 0;
    if (!origin) {
        engine::Log::Error("key不存在");
        return 99;
    }
    std::deque<std::pair<::AreaPoint*, int>> queue{{origin, 0}};
    std::unordered_set<const ::AreaPoint*> visited{origin};
    while (!queue.empty()) {
        auto [area, steps] = queue.front();
        queue.pop_front();
        if (area == target) return steps;
        for (const auto& e : area->adjacent) {
            ::AreaPoint* next = e.key.Get();
            if (!next) {
                engine::Log::Error("临近节点不存在");
                continue;
            }
            // Marked when queued rather than when taken out, so an area reached from two sides is
            // queued once and loops in the map come to an end.
            if (visited.insert(next).second) queue.emplace_back(next, steps + 1);
        }
    }
    return 99;
}

// Returns the neighbours of origin that lie nearest to target, with ties kept so the caller can
// choose: distances 2, 1 and 1 give the last two. It reads areaDis, so CreatDisGraphic must have
// run.
std::vector<::AreaPoint*> BattleManager::MoveToNext(::AreaPoint* origin, ::AreaPoint* target) {
    if (origin == target) return {origin};
    std::vector<::AreaPoint*> result;
    if (!origin) return result;
    // Starting at 99 means that for an unreachable target, where each neighbour reports 99, all
    // neighbours are returned.
    int best = 99;
    for (const auto& e : origin->adjacent) {
        ::AreaPoint* n = e.key.Get();
        if (!n) continue;
        const int c = n->DisTo(target);
        if (c < best) {
            result = {n};
            best = c;
        } else if (c == best) {
            result.push_back(n);
        }
    }
    return result;
}

// Compares areaBaseName because Init has changed the node names. The result follows the order of
// the areas, not of the names, and names without an area are ignored.
std::vector<::AreaPoint*> BattleManager::StringToArea(const std::vector<std::string>& names) {
    std::vector<::AreaPoint*> out;
    for (::AreaPoint* a : AreaPoint())
        if (std::find(names.begin(), names.end(), a->areaBaseName) != names.end()) out.push_back(a);
    return out;
}

// A uniform pick among n placements: those in the rule's preferred areas, else those outside its
// excluded areas, else any. The rule applies once. -1 when there is nothing to pick.
template <class AreaOf>
int BattleManager::PickPlacement(size_t n, CreatObjectRule* rule, AreaOf areaOf) {
    if (n == 0) return -1;
    std::vector<size_t> candidates;
    if (rule) {
        const auto prefer = StringToArea(rule->priorityArea);
        for (size_t i = 0; i < n; ++i)
            if (Among(areaOf(i), prefer)) candidates.push_back(i);
        if (candidates.empty()) {
            // Reached when the rule prefers nothing or when no preferred area has a placement
            // left. An empty exclusion list lets each placement through.
            const auto avoid = StringToArea(rule->exclusionArea);
            for (size_t i = 0; i < n; ++i)
                if (!Among(areaOf(i), avoid)) candidates.push_back(i);
        }
        // Both area lists have to be read before this, since the rule component is destroyed here.
        engine::Object::Destroy(rule);
    }
    // With every remaining placement excluded, any placement beats dropping the object.
    if (candidates.empty())
        for (size_t i = 0; i < n; ++i) candidates.push_back(i);
    return static_cast<int>(
        candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))]);
}

bool BattleManager::RandomTaskFurniture(Furniture_Base* furn, engine::Vector3& out) {
    BattleManager* bm = Instance();
    auto* points = bm ? &bm->raskFurniturePoint : nullptr;
    const int pick =
        points ? PickPlacement(points->size(),
                               furn ? furn->node()->GetComponent<CreatObjectRule>() : nullptr,
                               [&](size_t i) { return (*points)[i].value; })
               : -1;
    if (pick < 0) {
        engine::Log::Warning("没有空闲的家具放置点");
        return false;
    }
    // When no point is left, false is returned above and out keeps its old value.
    out = (*points)[pick].key;
    // Taken off the list once handed out, so that no two pieces of furniture receive the same
    // point.
    points->erase(points->begin() + pick);
    return true;
}

Furniture_Table* BattleManager::RandomTaskTable(Prop_Base* prop) {
    BattleManager* bm = Instance();
    if (!bm) return nullptr;
    auto& tables = bm->raskPropPoint;
    // Tables that are gone are dropped first, because the area lookup below dereferences each
    // entry.
    tables.erase(std::remove_if(tables.begin(), tables.end(), [](const auto& t) { return !t; }),
                 tables.end());
    const int pick =
        PickPlacement(tables.size(), prop ? prop->node()->GetComponent<CreatObjectRule>() : nullptr,
                      [&](size_t i) { return tables[i]->area.Get(); });
    if (pick < 0) return nullptr;
    Furniture_Table* table = tables[pick].Get();
    tables.erase(tables.begin() + pick);
    return table;
}

void BattleManager::InitArea() {
    areaPoint.clear();
    raskFurniturePoint.clear();
    raskPropPoint.clear();
    for (::AreaPoint* a : AreaNodes(node())) {
        // Init fills checkPoint and sets each table's area, so it has to come before the loops
        // below.
        a->Init();
        areaPoint.push_back(a);
        for (const engine::Vector3& off : a->specialFurnPoints)
            raskFurniturePoint.emplace_back(a->node()->position() + off, a);
        for (const auto& f : a->checkPoint)
            if (auto* table = dynamic_cast<Furniture_Table*>(f.Get()); table && !table->Prop())
                raskPropPoint.emplace_back(table);
    }
    // This also starts the repeating temperature timer, so a second InitArea would start a second
    // chain beside the first.
    _UpdateArea();
    // Needs the complete area list, hence after the loop.
    CreatDisGraphic();
}

// Stores the distance for each ordered pair of areas, which makes DisTo a plain lookup. Later
// changes to adjacent have no effect on it until this runs again.
void BattleManager::CreatDisGraphic() {
    for (::AreaPoint* origin : areaPoint) {
        origin->areaDis.clear();
        for (::AreaPoint* target : areaPoint) origin->areaDis[target] = MoveDis(origin, target);
    }
}

void BattleManager::_UpdateArea() {
    if (!alive()) return;
    // Each run sets a timer for the next one, 5 seconds on. The alive test above ends the chain.
    GameRoot::CreateTimer([this] { _UpdateArea(); }, 5, 1, nullptr, this);
    // One degree per run, down to 16 with air conditioning and back up to 24 without. Cooling from
    // 24 to 16 takes 8 runs, about 40 seconds.
    for (::AreaPoint* a : areaPoint)
        a->temperature = a->inAirCond ? std::max(a->temperature - 1, 16.0f)
                                      : std::min(a->temperature + 1, 24.0f);
    if (MonitorPad* pad = Seam<MonitorPad>::Get()) pad->UpdateTemperature();
}

// ---- night flow -----------------------------------------------------------------------------

bool BattleManager::BlackOut() { return PlayWnd::RemainPowerNow() <= 0; }

// Either the outage flag or spent power counts, and the power test works without an instance too.
bool BattleManager::Outage() {
    BattleManager* bm = Instance();
    return (bm && bm->outage) || BlackOut();
}

void BattleManager::RenovateUsage(int value) { PlayWnd::RenovateUsage(value); }

void BattleManager::GameStart() {
    engine::Log::Warning("开始游戏");
    PlayWnd::Close();
    PlayWnd::Open();
    if (MapRoot* mr = MapRoot::Instance()) mr->InitCamera();
    if (MonitorPad* pad = Seam<MonitorPad>::Get()) pad->ResetWnd();
    GameRoot::SetGameState(GameRoot::WindowState::Game);
    if (BattleManager* bm = Instance()) {
        // Rebuilt from the living students, so nothing collected earlier carries over.
        Hunters.clear();
        for (StudentController* s : LiveStudents(*bm))
            if (s->HasFlag(StuFlagEnum::Hunter) || s->HasFlag(StuFlagEnum::Boss))
                Hunters.emplace_back(s);
        // Takes the boss out of Hunters if there is one and leaves the others for later hunts.
        // Without a boss, no hunt begins.
        bm->StartHunter(true);
        // Zero or less means that no loss is being counted down.
        bm->downCount = -1;
    }
    NamedMaterial::SetSkyExposure(1.3f);
}

// ---- hunts ----------------------------------------------------------------------------------

StudentController* BattleManager::Hunter() {
    BattleManager* bm = Instance();
    return bm ? AsStudent(bm->hunter) : nullptr;
}

// Takes one student out of Hunters and makes it the hunter, so an entry is used for one hunt only.
// A boss hunt picks the first entry flagged Boss and leaves the other students in place. Any other
// hunt picks the front entry and hides the rest of the students until EndHunter.
void BattleManager::StartHunter(bool isBoss) {
    // Has to come first: the search below calls HasFlag on each entry without testing for null.
    std::erase_if(Hunters, [](const NightUnitRef& ref) { return !AsStudent(ref); });
    StudentController* h = nullptr;
    if (isBoss) {
        auto boss = std::find_if(Hunters.begin(), Hunters.end(), [](const NightUnitRef& ref) {
            return AsStudent(ref)->HasFlag(StuFlagEnum::Boss);
        });
        if (boss != Hunters.end()) {
            h = AsStudent(*boss);
            Hunters.erase(boss);
        }
    } else if (!Hunters.empty()) {
        h = AsStudent(Hunters.front());
        Hunters.erase(Hunters.begin());
        for (StudentController* s : LiveStudents(*this)) {
            // The chosen hunter is hidden along with the others, which is why it is activated and
            // set to GRAND only after the loop.
            s->SetState(UnitState::Show);
            s->node()->SetActive(false);
        }
        h->node()->SetActive(true);
        h->SetState(UnitState::GRAND);
    }
    // Assigned even when nobody was found, so an earlier hunter does not linger and Hunter()
    // returns null.
    hunter = h;
    if (!h) return;
    if (!isBoss) {
        h->attribute->attackMinCount += 5;
        h->attribute->attackMaxCount += 5;
        h->attribute->attackSpeed *= 0.5f;
        h->SetStamina(h->attribute->physicalMax);
    }
    h->crazy = true;
    h->PlayAudio(UnitAudioState::Other2, 0, true);
    AudioManaqer::PlayMusic(h->music, 0.2f,
                            GameRoot::NowGameType() == GameRoot::GameType::Normal ? 1.0f : 0.5f);
    // One drain chain at a time, whoever ended the last hunt.
    GameRoot::RemoveTimer(hunterTimer_);
    // The handle is kept so that EndHunter or the next StartHunter can cancel the pending run.
    hunterTimer_ = GameRoot::CreateTimer([this] { HunterSec(); }, 1, 1, nullptr, this);
    if (PlayerController* player = ThePlayer()) {
        // The lower ceiling, 80 for a boss and 50 otherwise, stays until EndHunter sets it back to
        // 100.
        player->sanMax = isBoss ? 80 : 50;
        player->SetSan(player->sanMax);
    }
}

void BattleManager::HunterSec() {
    StudentController* h = Hunter();
    // The hunter can vanish in mid-hunt. EndHunter must still run then, or the hidden students and
    // the player's ceiling would stay as they are.
    if (!h) {
        EndHunter();
        return;
    }
    // Each second costs 1.1 sanity, so a hunter starting at 100 has 1 left after 90 runs and ends
    // the hunt on the 91st. One that starts at 0 or below skips this block, and its hunt lasts
    // until something else ends it.
    if (h->San() > 0) {
        h->SetSan(h->San() - 1.1f);
        h->SetStamina(h->attribute->physicalMax);
        if (h->San() <= 0) {
            EndHunter();
            return;
        }
    }
    // Testing the hunter's area for null keeps two unknown areas from passing as the same place.
    if (PlayerController* player = ThePlayer(); player && h->Area() && h->Area() == player->Area())
        h->PlayAudio(UnitAudioState::Move, 0, false);
    hunterTimer_ = GameRoot::CreateTimer([this] { HunterSec(); }, 1, 1, nullptr, this);
}

void BattleManager::EndHunter() {
    BattleManager* bm = Instance();
    if (!bm) return;
    // Wakes all living students, not just those a hunt has hidden, since a boss hunt hides none.
    for (StudentController* s : LiveStudents(*bm)) {
        s->node()->SetActive(true);
        s->SetState(UnitState::GRAND);
    }
    OutpostManager::SetMusic();
    bm->hunter = {};
    GameRoot::RemoveTimer(bm->hunterTimer_);
    bm->hunterTimer_ = nullptr;
    if (PlayerController* player = ThePlayer()) player->sanMax = 100;
}

// ---- jump kills -----------------------------------------------------------------------------

void BattleManager::JumpKill(StudentController* attacker, DeathMode mode) {
    engine::Log::Warning("尝试跳杀");
    BattleManager* bm = Instance();
    PlayerController* player = ThePlayer();
    if (!bm || !attacker || !player) return;
    // Refused while Hour24() is above 17, while another student holds the jump or once a countdown
    // runs. A student that reserved the jump through WaitJumpKill passes the middle test.
    if (PlayWnd::Hour24() > 17 || (bm->jumpStudent && !bm->jumpStudent.Is(attacker)) ||
        bm->downCount > 0)
        return;
    // Includes the attacker, so its JUMP state has to be set after this loop.
    for (StudentController* s : LiveStudents(*bm)) s->SetState(UnitState::Show);
    // Called before the player enters JUMP, because CloseElecApp plays its closing animation only
    // outside that state.
    bm->CloseElecApp();
    // A wait of nothing still has to reach the loss, on the next frame.
    bm->downCount = std::max(attacker->JumpWaitTime(), 1e-6f);
    if (mode == DeathMode::None) {
        engine::Vector3 face = player->Forward(), to = attacker->Pos() - player->Pos();
        // Dropping the height makes this a test in the ground plane, so an attacker above or below
        // does not distort the angle.
        face.y = to.y = 0;
        // Past 90 degrees is behind; exactly abeam still counts as in front.
        const float scale = face.magnitude() * to.magnitude();
        // Scaling the margin by both lengths makes the test independent of distance. Facing (0,
        // 1), an attacker at (0, -2) gives -2, below -0.0002, so Assassin; one at (2, 0) gives 0,
        // so Jump. If both stand on the same spot, scale is 0 and the result is Jump.
        mode = scale > 0 && engine::Vector3::Dot(face, to) < -1e-4f * scale ? DeathMode::Assassin
                                                                            : DeathMode::Jump;
    }
    StopAgent(player);
    player->deathMode = mode;
    player->SetState(UnitState::JUMP);
    attacker->SetState(UnitState::JUMP);
    bm->jumpStudent = attacker;
    if (ArchivesData_SO* arch = ArchivesData_SO::playArchive())
        arch->jumpCount.TryGet(attacker->Identifier(), 0) += 1;
    AudioManaqer::Stop();
    PlayerController::PlaySound("TerrorSound0");
    attacker->PlayAudio(UnitAudioState::Jump, 0, true, true);
    attacker->LookAt(player);
    engine::Vector3 point;
    if (mode == DeathMode::Assassin) {
        // The player is not turned here, so the attacker ends up 1.5 behind their back.
        point = player->Pos() - player->Forward() * 1.5f;
    } else if (mode == DeathMode::Jump) {
        // The player turns first, because the point 2 ahead is taken from the new forward
        // direction.
        player->LookAt(attacker);
        point = player->Pos() + player->Forward() * 2.0f;
    } else {
        // Any other mode leaves the attacker where it stands; the countdown runs all the same.
        return;
    }
    attacker->SetTargetPoint(point);
    attacker->SetPos(point);
    // The move has changed the direction to the player, so the earlier LookAt no longer holds.
    attacker->LookAt(player);
}

// Reserves the jump without starting the countdown: the player's agent is stopped and other
// students are turned away, but the loss follows only once JumpKill is called for this attacker.
void BattleManager::WaitJumpKill(StudentController* attacker) {
    BattleManager* bm = Instance();
    if (!bm || !attacker || PlayWnd::Hour24() > 17 || bm->jumpStudent) return;
    bm->jumpStudent = attacker;
    StopAgent(ThePlayer());
    bm->CloseElecApp();
}

// Searches only the area with the base name AreaPoint2, and only its checkPoint, so a generator
// flagged StudentIgnore would not be found.
Furniture_General* BattleManager::FindGenerator() {
    for (::AreaPoint* a : AreaPoint()) {
        if (a->areaBaseName != "AreaPoint2") continue;
        for (const auto& f : a->checkPoint)
            if (f && f->FurnitureName() == "Generator")
                if (auto* g = dynamic_cast<Furniture_General*>(f.Get())) return g;
        return nullptr;
    }
    return nullptr;
}

void BattleManager::OperateGenerator(bool wantRunning) {
    Furniture_General* g = FindGenerator();
    if (!g) {
        engine::Log::Warning("找不到发电机");
        return;
    }
    // Handle is not told which state is wanted, so it is called only when the generator is in the
    // other one.
    if (g->inOperate == wantRunning) return;
    NightUnit* player = Player.Get();
    Prop_Base* held = player ? player->CarriedProp() : nullptr;
    // The hand is emptied while Handle runs, so the generator does not see a carried item, and is
    // filled again afterwards. A held item implies a player, so the pointer needs no further test.
    if (held) player->SetCarriedProp(nullptr);
    g->Handle(player);
    if (held) player->SetCarriedProp(held);
}

void BattleManager::CloseElecApp() {
    if (MonitorPad* pad = Seam<MonitorPad>::Get()) pad->CloseElecApp();
    PlayerController* player = ThePlayer();
    if (!player) return;
    player->SetFlashlight(false);
    // A player already in JUMP keeps the animation of that state.
    if (player->State() != UnitState::JUMP) player->PlayAnim("MonitoClose");
}

void BattleManager::InBlackout() {
    CloseElecApp();
    OperateGenerator(false);
}

void BattleManager::InBlackin() { OperateGenerator(true); }

void BattleManager::ApplySetting() {
    ArchivesData_SO* arch = ArchivesData_SO::playArchive();
    if (!arch) return;
    // Qualities 0 and 1 share level 0, 2 gives 1 and 3 gives 2. Any other value returns before a
    // camera is touched.
    const int q = static_cast<int>(arch->vQuality);
    int level;
    if (q == 0 || q == 1)
        level = 0;
    else if (q == 2)
        level = 1;
    else if (q == 3)
        level = 2;
    else
        return;
    for (::AreaPoint* a : areaPoint)
        if (engine::Camera* c = a->Camera()) c->SetAntiAliasing(level);
    if (engine::Camera* main = engine::Camera::main()) main->SetAntiAliasing(level);
}

// Sends the item flying to a free table in the area or, failing that, in a neighbouring one. With
// no free table, a fire effect appears at its position and the item is destroyed.
void BattleManager::TryDownProp(Prop_Base* prop, ::AreaPoint* area) {
    if (!prop) return;
    auto freeTable = [](::AreaPoint* a) -> Furniture_Table* {
        if (!a) return nullptr;
        for (const auto& f : a->checkPoint)
            if (auto* t = dynamic_cast<Furniture_Table*>(f.Get()); t && !t->Prop()) return t;
        return nullptr;
    };
    Furniture_Table* table = freeTable(area);
    // Neighbours are tried in listed order and only one passage deep. A null area skips this and
    // leads to the fire.
    if (!table && area)
        for (const auto& e : area->adjacent)
            if ((table = freeTable(e.key.Get()))) break;
    if (!table) {
        engine::Resources::Instantiate("Fx/Fire", nullptr, prop->node()->position());
        engine::Object::Destroy(prop->node());
        return;
    }
    // Out of the hand first: whoever let go may be gone before it lands.
    prop->node()->SetParent(nullptr);
    // Reserved before the flight begins, so that another item dropped meanwhile does not pick the
    // same table.
    table->prop.Set(prop);
    // The table may be gone when the item lands, so the callback tests a handle instead of keeping
    // the raw pointer.
    engine::Handle<Furniture_Table> target(table);
    // Its place is taken while it flies, so whoever grabs it mid-air frees it again.
    prop->table = target;
    GameRoot::CreateMover<Prop_Base>(prop, table->CenterPos() + engine::Vector3::up(),
                                     engine::Vector3::zero(), 6, 3, [target](Prop_Base* item) {
                                         if (target) target->PickDown(item);
                                     });
}

void BattleManager::GameEnd() {
    engine::Log::Warning("清空事件");
    // The events are cleared by name, so a new one that should end with the night has to be added
    // here. "GameEnd" itself is not listed; OnDestroy removes this object's handler for it.
    for (const char* name :
         {"DoorLock", "DoorUnLock", "ToCamera", "Wave_Stu", "FlashLight_Stu", "Blackout", "Blackin",
          "ToMonitor", "GameEnd_Stu", "EnterHide_Stu", "ApplySetting"})
        EventManager::Clear(name);
}

// Hunters may still hold entries that no longer resolve, as StartHunter removes them only when it
// runs. True therefore does not promise that a hunter will be found.
bool BattleManager::CanStartHunter() const { return !hunter && !Hunters.empty(); }

void BattleManager::Awake() {
    Singleton<BattleManager>::Awake();
    // The base Awake can leave this object no longer alive. It must then not serve HuntControl,
    // build areas or subscribe.
    if (!alive()) return;
    ViewPad = false;  // a night starts with the tablet down, however the last one ended
    Seam<HuntControl>::Serve(this);
    InitArea();
    EventManager::Add("ApplySetting", this, &BattleManager::ApplySetting);
    EventManager::Add("GameEnd", this, &BattleManager::GameEnd);
    EventManager::Add("Blackout", this, &BattleManager::InBlackout);
    EventManager::Add("Blackin", this, &BattleManager::InBlackin);
}

void BattleManager::Update() {
    if (downCount <= 0) return;
    downCount -= engine::Time::deltaTime();
    if (downCount > 0) return;
    // Reset before the loss, so the steps below run once for each countdown.
    downCount = -1;
    // The picture fades out and blurs over two seconds.
    GameRoot::CreateTimer(
        [](int n) {
            if (MapRoot* mr = MapRoot::Instance())
                if (engine::Light* l = mr->mainLight.Get()) l->SetIntensity(n * 0.0025f);
            NamedMaterial::SetFloat("Blur", "Screen/Blur", "_BlurSize", n * 0.8f);
        },
        0.1f, 20);
    // Turns the player to the attacker once more for a frontal jump. After an Assassin jump the
    // view stays as it was, with the attacker behind.
    if (PlayerController* player = ThePlayer(); player && player->deathMode == DeathMode::Jump)
        if (auto* stu = AsStudent(jumpStudent)) player->LookAt(stu);
    PlayWnd::Lose();
}

void BattleManager::OnDestroy() {
    // These four pairs have to match those added in Awake, so a handler added there needs its
    // removal here.
    EventManager::Remove("ApplySetting", this, &BattleManager::ApplySetting);
    EventManager::Remove("GameEnd", this, &BattleManager::GameEnd);
    EventManager::Remove("Blackout", this, &BattleManager::InBlackout);
    EventManager::Remove("Blackin", this, &BattleManager::InBlackin);
    Singleton<BattleManager>::OnDestroy();
}
