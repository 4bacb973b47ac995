/*
 * Picks a night's definition and students, fills the map with them and their belongings, and moves
 * names between the play archive's lists as students are rescued or the night ends. SetOutpost has
 * to come before InGameStart, since everything the start does reads the chosen definition and the
 * replay flag. Tonight's lists hold template paths while the archive holds bare identifiers, so
 * IdentifierOf stands between the two. A replay takes its students' names out of the archive at
 * its start, and InWin, InLose or InAbandon settles them at its end.
 */
#include "campaign/OutpostManager.h"

#include <algorithm>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "framework/ArchivesData_SO.h"
#include "framework/GameRoot.h"
#include "framework/ResManager.h"
#include "framework/Tool.h"
#include "furniture/Furniture_Base.h"
#include "furniture/Furniture_Table.h"
#include "furniture/Prop_Base.h"
#include "map/AreaPoint.h"
#include "map/AudioManaqer.h"
#include "map/BattleManager.h"
#include "map/MapRoot.h"
#include "ui/PlayWnd.h"
#include "units/PlayerController.h"
#include "units/StudentController.h"

namespace {
// The constant exists for the side effect of its initializer, which registers the fields under the
// names used in the data. The upper limit for day is 6, the same as kCustomDay, so the two have to
// change together.
const bool kAsset = engine::TypeRegistry::Asset<OutpostData_SO>("OutpostData_SO")
                        .Field("type", &OutpostData_SO::type, 0, 3)
                        .Field("day", &OutpostData_SO::day, 0, 6)
                        // The clock wins at hour 18; a night must start before it.
                        .Field("startPower", &OutpostData_SO::startPower, 1, 1e9)
                        .Field("startTime", &OutpostData_SO::startTime, 0, 17)
                        .Field("mainStudents", &OutpostData_SO::mainStudents)
                        .Field("candidateStudents", &OutpostData_SO::candidateStudents)
                        .Field("rescueStudents", &OutpostData_SO::rescueStudents)
                        .Field("maxStudentCount", &OutpostData_SO::maxStudentCount, 0, 64)
                        .Field("allowAlready", &OutpostData_SO::allowAlready)
                        .Field("allowRelease", &OutpostData_SO::allowRelease)
                        .Field("onlyAlready", &OutpostData_SO::onlyAlready)
                        .Field("Bgm", &OutpostData_SO::Bgm)
                        .Field("props", &OutpostData_SO::props)
                        .Done();
const bool kRegistered = engine::TypeRegistry::Component<OutpostManager>("OutpostManager").Done();

bool Holds(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Every copy goes: a name listed twice must not keep counting after it is taken out.
bool Remove(std::vector<std::string>& list, const std::string& name) {
    return std::erase(list, name) > 0;
}

// Null when there is no player or the unit is of another class; callers test for it.
PlayerController* Player() { return dynamic_cast<PlayerController*>(BattleManager::Player.Get()); }
}  // namespace

void OutpostManager::Awake() {
    Singleton<OutpostManager>::Awake();
    // If the base Awake has left this object dead, it must not load data or take over serving the
    // record.
    if (!alive()) return;
    outpostsData = ResManager::LoadObjects<OutpostData_SO>("GameData/Outpost");
    studentTemplete = StudentTemplete::LoadAll();
    Seam<RescueRecord>::Serve(this);
}

void OutpostManager::OnDestroy() {
    // Has to run before the base OnDestroy, while Instance() still finds this object: InLose asks
    // for the night's definition through it. The comparison keeps the removal of a second manager
    // from ending the replay of the real one.
    if (Instance() == this) InAbandon();
    Singleton<OutpostManager>::OnDestroy();
}

// The pointer is borrowed from useData and must not be kept across a SetOutpost. It is null
// without a manager or before a night is chosen.
const OutpostData_SO* OutpostManager::UseData() {
    OutpostManager* m = Instance();
    return m ? m->useData.get() : nullptr;
}

void OutpostManager::SetOutpost(std::shared_ptr<OutpostData_SO> outpost, bool reminisc) {
    // Without a manager the definition is dropped, but the static replay flag is still set.
    if (OutpostManager* m = Instance()) m->useData = std::move(outpost);
    isreminisc = reminisc;
}

std::shared_ptr<OutpostData_SO> OutpostManager::GetOutpost(OutpostType type, int day) {
    if (OutpostManager* m = Instance())
        for (const auto& d : m->outpostsData)
            if (d->type == type && d->day == day) return d;
    return nullptr;
}

std::shared_ptr<OutpostData_SO> OutpostManager::GetOutpost(int day) {
    ArchivesData_SO* a = ArchivesData_SO::playArchive();
    // Without an archive the type numbered 0 is searched.
    return GetOutpost(static_cast<OutpostType>(a ? a->outpostType : 0), day);
}

std::shared_ptr<OutpostData_SO> OutpostManager::GetOutpost() {
    ArchivesData_SO* a = ArchivesData_SO::playArchive();
    const int day = a ? a->outpost : 1;
    auto found = GetOutpost(day);
    // A new player whose teaching night was never saved has only that night to continue with.
    if (!found && day == 0) found = GetOutpost(OutpostType::Basic, 0);
    return found;
}

std::shared_ptr<OutpostData_SO> OutpostManager::CustomData() {
    // Only the day is compared, so the custom night is found whatever its type says.
    if (OutpostManager* m = Instance())
        for (const auto& d : m->outpostsData)
            if (d->day == kCustomDay) return d;
    return nullptr;
}

void OutpostManager::InGameStart() {
    rescuedTonight.clear();
    SetMusic();
    // The choice reads the archive as it stood before the night, so it must come before a replay's
    // names are taken out, and the removal in turn walks the list made here.
    DetermineStudents();
    // Once tonight's students are chosen.
    if (isreminisc) ForgetReplayedStudents();
    CreateStudents();
    CreatProp();
    const OutpostData_SO* d = UseData();
    // Replays and the fifth night give the rewards in their full form. The value is captured by
    // copy because the timer runs its callback after this function may have returned.
    const bool isFive = isreminisc || (d && d->day == 5);
    // Once the player and the furniture of the new map have started.
    GameRoot::CreateTimer([isFive] { InAlreadyRescueStudent(isFive); }, 1);
}

void OutpostManager::SetMusic() {
    const OutpostData_SO* d = UseData();
    if (!d || d->Bgm.empty())
        AudioManaqer::PlayMusic("BGM" + std::to_string(engine::Random::Range(1, 9)), 0.05f, 1);
    else
        AudioManaqer::PlayMusic(ResManager::LoadAudio(d->Bgm), 0.05f, 1);
}

void OutpostManager::CreatProp() {
    const OutpostData_SO* d = UseData();
    if (!d) return;
    for (const std::string& path : d->props) PropOnTable(path);
}

Prop_Base* OutpostManager::CreateProp(const std::string& path, engine::Vector3 pos) {
    engine::Node* n = ResManager::LoadTemplate(path, false, pos);
    Prop_Base* prop = n ? n->GetComponent<Prop_Base>() : nullptr;
    if (!prop) {
        // A missing template, or one that is no item, places nothing.
        engine::Log::Warning("道具模板无法创建: " + path);
        engine::Object::Destroy(n);
    }
    return prop;
}

Prop_Base* OutpostManager::PropOnTable(const std::string& path) {
    // The table search takes the item as its argument, so the item is made first and has to be
    // destroyed again when no table is found.
    Prop_Base* prop = CreateProp(path);
    if (!prop) return nullptr;
    Furniture_Table* table = BattleManager::RandomTaskTable(prop);
    if (!table) {
        engine::Log::Warning("没有空闲的桌子放置道具: " + path);
        engine::Object::Destroy(prop->node());
        return nullptr;
    }
    table->PickDown(prop);
    return prop;
}

// ---- the record -----------------------------------------------------------------------------

std::string OutpostManager::IdentifierOf(const std::string& studentPath) {
    // "Student/Vetch" gives "Vetch"; a path without a slash is returned whole.
    const auto slash = studentPath.rfind('/');
    return slash == std::string::npos ? studentPath : studentPath.substr(slash + 1);
}

bool OutpostManager::IsCustomNight() {
    const OutpostData_SO* d = UseData();
    return d && d->day == kCustomDay;
}

bool OutpostManager::AlreadyCome(const StudentController* stu) {
    ArchivesData_SO* a = ArchivesData_SO::playArchive();
    return a && stu && Holds(a->comeStudent, stu->Identifier());
}

bool OutpostManager::IsNowNightStudent(const std::string& name) {
    return std::any_of(nowNightStudents.begin(), nowNightStudents.end(),
                       [&](const std::string& path) { return IdentifierOf(path) == name; });
}

// A rescue counts if the archive or the night's own list names her; on the custom night the
// archive is ignored and only the night's list counts.
bool OutpostManager::AlreadyRescue(const std::string& name, bool always) const {
    const OutpostData_SO* d = UseData();
    ArchivesData_SO* arch = ArchivesData_SO::playArchive();
    bool a;
    if (arch && !IsCustomNight() && Holds(arch->rescueStudent, name))
        a = true;
    else
        a = d && Holds(d->rescueStudents, name);
    // With always false, an ordinary night also requires her to be among tonight's students. For
    // example, Vetch rescued on an earlier night and absent on night 3 gives false, while on night
    // 5 or in a replay she gives true.
    if (always || isreminisc || (d && d->day == 5)) return a;
    return a && IsNowNightStudent(name);
}

void OutpostManager::InRescueStudent(StudentController* stu) {
    if (!stu) return;
    const std::string& name = stu->Identifier();
    // Noted before any filter, so bosses and custom nights are listed here though the archive
    // leaves them out below.
    rescuedTonight.push_back(name);
    PlayerController* player = Player();
    BattleManager* bm = BattleManager::Instance();
    if (name == "Vetch") {
        stu->DropProp();
    } else if (name == "Garnith") {
        if (player) player->SetSpeed(player->Speed() * 1.2f);
    } else if (name == "Cressel") {
        // The cost is negative because this is a reward; 6000 is a quarter of the default
        // startPower of 24000.
        PlayWnd::CostPower(-6000);
    } else if (name == "Brannock") {
        if (player) {
            // The maximum is set before the value, so that 100 lies within it.
            player->sanMax = 100;
            player->SetSan(100);
        }
    } else if (name == "Orsine") {
        Prop_Base* food = CreateProp("Prop/FoodGood", stu->CenterPos());
        if (food && bm) bm->TryDownProp(food, stu->Area());
    }
    ArchivesData_SO* arch = ArchivesData_SO::playArchive();
    // The name is added without looking for an earlier copy. Repeats are dropped at the next
    // night's start, and InEnd counts through a set.
    if (arch && !stu->HasFlag(StuFlagEnum::Boss) && !IsCustomNight())
        arch->rescueStudent.push_back(name);
}

void OutpostManager::InAlreadyRescueStudent(bool isFive) {
    ArchivesData_SO* arch = ArchivesData_SO::playArchive();
    if (arch) {
        // Keeps the first copy of each name in order, so Vetch, Orsine, Vetch becomes Vetch,
        // Orsine and the archive gives each reward once. The cleaned list is written back even on
        // the custom night, but its rewards are then withheld and only the definition's own list
        // is applied.
        std::vector<std::string> once;
        for (const std::string& name : arch->rescueStudent)
            if (!Holds(once, name)) once.push_back(name);
        arch->rescueStudent = once;
        if (!IsCustomNight())
            for (const std::string& name : once) SetModify(name, isFive);
    }
    if (const OutpostData_SO* d = UseData())
        for (const std::string& name : d->rescueStudents) SetModify(name, isFive);
}

// Repeats a rescued student's reward on the new night's map and player. Names without a branch of
// their own still reach the item at the end.
void OutpostManager::SetModify(const std::string& name, bool isFive) {
    PlayerController* player = Player();
    if (name == "Garnith") {
        if (player) player->SetSpeed(player->Speed() * 1.2f);
    } else if (name == "Vetch") {
        if (isFive) FullSunmote();
    } else if (name == "Brannock") {
        StageOnPoint();
    } else if (name == "Orsine") {
        PropOnTable("Prop/FoodGood");
    } else if (name == "Cressel") {
        PlayWnd::CostPower(-6000);
    }
    const OutpostData_SO* d = UseData();
    // Runs once for each name passed in, so three rescued students ask for three of these items.
    // Nights of type Challeng get none; with no definition chosen the item is still placed.
    if (!d || d->type != OutpostType::Challeng) PropOnTable("Prop/Zorvite");
}

void OutpostManager::FullSunmote() {
    Prop_Base* sunmote = PropOnTable("Prop/Sunmote");
    if (!sunmote) return;
    sunmote->value = 100;
    // In _BaseMap_ST the first two numbers are tiling and the last two offset, so the texture
    // keeps its scale and shifts by 0.9 along its first axis.
    Tool::StartSetMat(sunmote->renderers).Set("_BaseMap_ST", Vec4{1, 1, 0.9f, 0}).End();
}

void OutpostManager::StageOnPoint() {
    engine::Node* n = ResManager::LoadTemplate("Object/Stage");
    Furniture_Base* stage = n ? n->GetComponent<Furniture_Base>() : nullptr;
    engine::Vector3 pos;
    // The position is filled in by the search and is used only when the search succeeds. A stage
    // that was created but found no place is destroyed along with the warning.
    if (!stage || !BattleManager::RandomTaskFurniture(stage, pos)) {
        engine::Log::Warning("舞台无法创建: Object/Stage");
        engine::Object::Destroy(n);
        return;
    }
    n->SetPosition(pos);
    stage->inOperate = true;
    if (stage->anim) stage->anim->SetEnabled(true);
    if (stage->audio) {
        stage->audio->SetEnabled(true);
        stage->audio->Play();
    }
    // The area and the stage are linked both ways. At a point inside no area the stage still
    // stands and runs, but is nobody's check point.
    if (AreaPoint* area = BattleManager::WhereArea(pos)) {
        stage->area = area;
        area->checkPoint.emplace_back(stage);
    }
}

void OutpostManager::ForgetReplayedStudents() {
    reminiscRescueStudent.clear();
    reminiscDieStudent.clear();
    ArchivesData_SO* arch = ArchivesData_SO::playArchive();
    if (!arch) return;
    // Raised only when there is an archive to change, and before the first name goes; InAbandon
    // relies on it to know that something has to be put back.
    replayRecordOut = true;
    for (const std::string& path : nowNightStudents) {
        const std::string name = IdentifierOf(path);
        // These removals are not remembered, because InLose adds every student of a replayed night
        // back to the list.
        Remove(arch->comeStudent, name);
        // Deaths and rescues are remembered by name, since only some of tonight's students have
        // them. A name listed twice is removed whole and remembered once.
        if (Remove(arch->deathStudent, name)) reminiscDieStudent.push_back(name);
        if (Remove(arch->rescueStudent, name)) reminiscRescueStudent.push_back(name);
    }
}

void OutpostManager::InWin() {
    ArchivesData_SO* arch = ArchivesData_SO::playArchive();
    const OutpostData_SO* d = UseData();
    if (!arch || !d) return;
    // A won replay keeps its new results: the deaths and rescues taken out at the start are not
    // put back.
    replayRecordOut = false;
    for (const std::string& path : nowNightStudents)
        arch->comeStudent.push_back(IdentifierOf(path));
    if (nowNightReminiscStudents.empty()) return;
    // Remembers by day which candidates took part, so DetermineStudents can bring the same ones
    // into a replay. The main students need no entry, as the definition names them.
    std::vector<std::string>& recorded = arch->reminiscStudent.TryGet(d->day, {});
    for (const std::string& path : nowNightReminiscStudents) recorded.push_back(IdentifierOf(path));
}

void OutpostManager::InLose() {
    ArchivesData_SO* arch = ArchivesData_SO::playArchive();
    if (!arch) return;
    // Lowered here so that a later InAbandon, such as the one on destruction, does not apply the
    // loss a second time.
    replayRecordOut = false;
    // The custom night writes no record, so losing it must not erase the campaign's.
    const std::vector<std::string> tonight =
        IsCustomNight() ? std::vector<std::string>{} : nowNightStudents;
    for (const std::string& path : tonight) {
        const std::string name = IdentifierOf(path);
        // Only a replay took these names out. On a first play they are added by a win, so a lost
        // night leaves its new students unmet.
        if (isreminisc) arch->comeStudent.push_back(name);
        // Deaths are undone at every difficulty, while rescues are undone only from difficulty 1
        // upward; at 0 a student rescued in a lost night stays rescued.
        Remove(arch->deathStudent, name);
        if (arch->difficulty >= 1) Remove(arch->rescueStudent, name);
    }
    if (isreminisc) {
        // Must follow the loop above, which would otherwise strip the restored names again. For
        // example, if Vetch was rescued before the replay, the loop clears tonight's result and
        // this puts the old one back.
        arch->rescueStudent.insert(arch->rescueStudent.end(), reminiscRescueStudent.begin(),
                                   reminiscRescueStudent.end());
        arch->deathStudent.insert(arch->deathStudent.end(), reminiscDieStudent.begin(),
                                  reminiscDieStudent.end());
        // Emptied so that the same names cannot be restored twice.
        reminiscRescueStudent.clear();
        reminiscDieStudent.clear();
    }
    ArchivesData_SO::Save(false);
}

void OutpostManager::InAbandon() {
    // A replay that was already won or lost has lowered the flag, and an ordinary night does not
    // raise it, so leaving either of those changes nothing.
    if (replayRecordOut && isreminisc) InLose();
}

CaptionEnum OutpostManager::InEnd() {
    ArchivesData_SO* arch = ArchivesData_SO::playArchive();
    if (!arch) return CaptionEnum::NE;
    // Twelve different students: one rescued twice in the last night counts once.
    const std::set<std::string> rescued(arch->rescueStudent.begin(), arch->rescueStudent.end());
    CaptionEnum e = CaptionEnum::NE;
    // A death outweighs the rescues: twelve rescued with one dead gives DE. Eleven rescued and
    // nobody dead gives NE.
    if (!arch->deathStudent.empty())
        e = CaptionEnum::DE;
    else if (rescued.size() > 11)
        e = CaptionEnum::HE;
    const int ending = static_cast<int>(e);
    // An ending reached before is not stored again, but it is still returned.
    if (std::find(arch->gameEnd.begin(), arch->gameEnd.end(), ending) == arch->gameEnd.end())
        arch->gameEnd.push_back(ending);
    return e;
}

// ---- tonight's students ----------------------------------------------------------------------

void OutpostManager::DetermineStudents() {
    // Emptied before the early return, so a start without a definition leaves no students from the
    // night before.
    nowNightStudents.clear();
    nowNightReminiscStudents.clear();
    const OutpostData_SO* d = UseData();
    OutpostManager* m = Instance();
    if (!d || !m) return;
    ArchivesData_SO* arch = ArchivesData_SO::playArchive();
    auto append = [](std::vector<std::string>& to, const std::vector<std::string>& from) {
        to.insert(to.end(), from.begin(), from.end());
    };
    // A replay takes the main students unfiltered and adds the candidates recorded for this day.
    // The limits on met, rescued and total students are not applied, so the lineup follows the
    // record and not chance.
    if (isreminisc) {
        std::vector<std::string> recorded;
        if (arch)
            for (const auto& r : arch->reminiscStudent.arr)
                if (r.key == d->day) recorded = r.value;
        nowNightStudents = d->mainStudents;
        for (const std::string& c : d->candidateStudents)
            if (Holds(recorded, IdentifierOf(c))) nowNightReminiscStudents.push_back(c);
        append(nowNightStudents, nowNightReminiscStudents);
        return;
    }
    // Such a night adds everyone who has come and is neither rescued nor dead to the main
    // students, in the order of the loaded templates. Candidates and maxStudentCount play no part.
    if (d->onlyAlready) {
        nowNightStudents = d->mainStudents;
        if (arch)
            for (const auto& t : m->studentTemplete) {
                const std::string& id = t->Identifier();
                if (Holds(arch->comeStudent, id) && !Holds(arch->rescueStudent, id) &&
                    !Holds(arch->deathStudent, id))
                    nowNightStudents.push_back(t->path);
            }
        return;
    }
    auto allowed = [&](const std::string& path) {
        const std::string id = IdentifierOf(path);
        const bool came = arch && Holds(arch->comeStudent, id);
        // Asks with always set to true, because the list of tonight's students that the other form
        // consults is still being filled here.
        return (d->allowAlready || !came) && (d->allowRelease || !m->AlreadyRescue(id, true));
    };
    for (const std::string& p : d->mainStudents)
        if (allowed(p)) nowNightStudents.push_back(p);
    std::vector<std::string> pool;
    for (const std::string& p : d->candidateStudents)
        if (allowed(p)) pool.push_back(p);
    pool = Tool::RandomOrdering(pool);
    // Main students count toward the limit but are not cut by it: a limit of 3 with 2 main
    // students leaves room for 1 candidate. The cast keeps the subtraction signed, so 3 minus 4 is
    // -1 and the loop draws nobody.
    const int want = d->maxStudentCount - static_cast<int>(nowNightStudents.size());
    for (int i = 0; i < want && i < static_cast<int>(pool.size()); ++i)
        nowNightReminiscStudents.push_back(pool[i]);
    // The drawn ones are in both lists: this one creates them, the other is what InWin records.
    append(nowNightStudents, nowNightReminiscStudents);
}

void OutpostManager::CreateStudents() {
    MapRoot* map = MapRoot::Instance();
    engine::Node* root = map ? map->studentRoot.get() : nullptr;
    for (const std::string& listed : nowNightStudents) {
        auto t = StudentTemplete::Load(listed);
        if (!t) continue;
        // Refers to a string inside the template, so t has to live as long as path is used. The
        // parallel template is taken only in the Normal game type and when one is named.
        const std::string& path =
            GameRoot::NowGameType() == GameRoot::GameType::Normal && !t->parallelStudent.empty()
                ? t->parallelStudent
                : t->path;
        const auto areas = t->data->AttrCfg ? BattleManager::StringToArea(t->data->AttrCfg->path_s)
                                            : std::vector<AreaPoint*>{};
        // Tested before the template is instantiated, so a student without a route leaves nothing
        // to clean up. A missing AttrCfg ends here too, as an empty list.
        if (areas.empty()) {
            engine::Log::Error("学生 " + t->Identifier() + " 没有可用的路线区域");
            continue;
        }
        const engine::Vector3 pos = BattleManager::RandomPoint(areas);
        engine::Node* n = ResManager::LoadTemplate(path, true, pos);
        auto* stu = n ? n->GetComponent<StudentController>() : nullptr;
        // The attribute is required because the two task methods below dereference it unchecked.
        if (!stu || !stu->attribute) {
            engine::Log::Error("学生模板无法创建: " + path);
            engine::Object::Destroy(n);
            continue;
        }
        if (root) n->SetParent(root, true);
        n->SetRotation(
            engine::Quaternion::Euler(0, static_cast<float>(engine::Random::Range(0, 360)), 0));
        stu->Init();
        CreateTaskFurniture(stu);
        CreateTaskProp(stu);
    }
}

void OutpostManager::CreateTaskFurniture(StudentController* stu) {
    if (!stu->attribute->AttrCfg) return;
    for (const std::string& name : stu->attribute->AttrCfg->taskFurniture) {
        engine::Node* n = ResManager::LoadTemplate("Object/" + name);
        auto* furn = n ? n->GetComponent<Furniture_Base>() : nullptr;
        engine::Vector3 point;
        // One piece that cannot be created or placed is logged and dropped, and the loop goes on
        // with the rest.
        if (!furn || !BattleManager::RandomTaskFurniture(furn, point)) {
            engine::Log::Warning("学生家具无法放置: Object/" + name);
            engine::Object::Destroy(n);
            continue;
        }
        n->SetPosition(point);
        furn->student = stu;
        // Null when the point lies in no area; the furniture then stays on the map without being a
        // check point.
        AreaPoint* a = BattleManager::WhereArea(point);
        furn->area = a;
        if (a) a->checkPoint.emplace_back(furn);
    }
}

void OutpostManager::CreateTaskProp(StudentController* stu) {
    if (!stu->attribute->AttrCfg) return;
    for (const std::string& id : stu->attribute->AttrCfg->taskProp)
        if (Prop_Base* prop = PropOnTable("Prop/" + id)) prop->relatedUnit = stu;
}
