#include "campaign/OutpostManager.h"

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
#include "units/RescueRecord.h"
#include "units/StudentController.h"

namespace {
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
}  // namespace

void OutpostManager::Awake() {
    Singleton<OutpostManager>::Awake();
    if (!alive()) return;
    outpostsData = ResManager::LoadObjects<OutpostData_SO>("GameData/Outpost");
    studentTemplete = StudentTemplete::LoadAll();
}

const OutpostData_SO* OutpostManager::UseData() {
    OutpostManager* m = Instance();
    return m ? m->useData.get() : nullptr;
}

void OutpostManager::SetOutpost(std::shared_ptr<OutpostData_SO> outpost, bool reminisc) {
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
    return GetOutpost(static_cast<OutpostType>(a ? a->outpostType : 0), day);
}

std::shared_ptr<OutpostData_SO> OutpostManager::GetOutpost() {
    ArchivesData_SO* a = ArchivesData_SO::playArchive();
    return GetOutpost(a ? a->outpost : 1);
}

void OutpostManager::InGameStart() {
    SetMusic();
    DetermineStudents();
    CreateStudents();
    CreatProp();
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
    for (const std::string& path : d->props) {
        engine::Node* n = ResManager::LoadTemplate(path);
        Prop_Base* prop = n ? n->GetComponent<Prop_Base>() : nullptr;
        if (!prop) {
            // A missing template, or one that is no item, places nothing.
            engine::Log::Warning("道具模板无法创建: " + path);
            engine::Object::Destroy(n);
            continue;
        }
        Furniture_Table* table = BattleManager::RandomTaskTable(prop);
        if (!table) {
            engine::Log::Warning("没有空闲的桌子放置道具: " + path);
            engine::Object::Destroy(n);
            continue;
        }
        table->PickDown(prop);
    }
}

namespace {
bool Listed(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

bool Unlist(std::vector<std::string>& list, const std::string& id) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

std::vector<std::shared_ptr<const StudentTemplete>> Templates(
    const std::vector<std::string>& paths) {
    std::vector<std::shared_ptr<const StudentTemplete>> out;
    for (const std::string& p : paths)
        if (auto t = StudentTemplete::Load(p)) out.push_back(t);
    return out;
}
}  // namespace

void OutpostManager::DetermineStudents() {
    nowNightStudents.clear();
    nowNightReminiscStudents.clear();
    const OutpostData_SO* d = UseData();
    OutpostManager* m = Instance();
    if (!d || !m) return;
    ArchivesData_SO* arch = ArchivesData_SO::playArchive();
    const auto main = Templates(d->mainStudents);
    const auto candidates = Templates(d->candidateStudents);
    if (isreminisc) {
        std::vector<std::string> recorded;
        if (arch)
            for (const auto& r : arch->reminiscStudent.arr)
                if (r.key == d->day) recorded = r.value;
        nowNightStudents = main;
        for (const auto& c : candidates)
            if (Listed(recorded, c->Identifier())) nowNightReminiscStudents.push_back(c);
        nowNightStudents.insert(nowNightStudents.end(), nowNightReminiscStudents.begin(),
                                nowNightReminiscStudents.end());
        reminiscRescueStudent.clear();
        reminiscDieStudent.clear();
        if (arch)
            for (const auto& s : nowNightStudents) {
                Unlist(arch->comeStudent, s->Identifier());
                if (Unlist(arch->deathStudent, s->Identifier()))
                    reminiscDieStudent.push_back(s->Identifier());
                if (Unlist(arch->rescueStudent, s->Identifier()))
                    reminiscRescueStudent.push_back(s->Identifier());
            }
        return;
    }
    if (d->onlyAlready) {
        nowNightStudents = main;
        if (arch)
            for (const auto& t : m->studentTemplete) {
                const std::string& id = t->Identifier();
                if (Listed(arch->comeStudent, id) && !Listed(arch->rescueStudent, id) &&
                    !Listed(arch->deathStudent, id))
                    nowNightStudents.push_back(t);
            }
        return;
    }
    auto allowed = [&](const std::shared_ptr<const StudentTemplete>& t) {
        const bool came = arch && Listed(arch->comeStudent, t->Identifier());
        return (d->allowAlready || !came) &&
               (d->allowRelease || !RescueRecord::Rescued(t->Identifier()));
    };
    for (const auto& t : main)
        if (allowed(t)) nowNightStudents.push_back(t);
    std::vector<std::shared_ptr<const StudentTemplete>> pool;
    for (const auto& t : candidates)
        if (allowed(t)) pool.push_back(t);
    pool = Tool::RandomOrdering(pool);
    const int want = d->maxStudentCount - static_cast<int>(nowNightStudents.size());
    for (int i = 0; i < want && i < static_cast<int>(pool.size()); ++i)
        nowNightReminiscStudents.push_back(pool[i]);
    nowNightStudents.insert(nowNightStudents.end(), nowNightReminiscStudents.begin(),
                            nowNightReminiscStudents.end());
}

void OutpostManager::CreateStudents() {
    MapRoot* map = MapRoot::Instance();
    engine::Node* root = map ? map->studentRoot.get() : nullptr;
    for (const auto& t : nowNightStudents) {
        const std::string& path =
            GameRoot::NowGameType() == GameRoot::GameType::Normal && !t->parallelStudent.empty()
                ? t->parallelStudent
                : t->path;
        const auto areas = BattleManager::StringToArea(t->data->AttrCfg->path_s);
        if (areas.empty()) {
            engine::Log::Error("学生 " + t->Identifier() + " 没有可用的路线区域");
            continue;
        }
        const engine::Vector3 pos = BattleManager::RandomPoint(areas);
        engine::Node* n = ResManager::LoadTemplate(path, true, pos);
        auto* stu = n ? n->GetComponent<StudentController>() : nullptr;
        if (!stu) {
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
    for (const std::string& name : stu->attribute->AttrCfg->taskFurniture) {
        engine::Node* n = ResManager::LoadTemplate("Object/" + name);
        auto* furn = n ? n->GetComponent<Furniture_Base>() : nullptr;
        engine::Vector3 point;
        if (!furn || !BattleManager::RandomTaskFurniture(furn, point)) {
            engine::Log::Warning("学生家具无法放置: Object/" + name);
            engine::Object::Destroy(n);
            continue;
        }
        n->SetPosition(point);
        furn->student = stu;
        AreaPoint* a = BattleManager::WhereArea(point);
        furn->area = a;
        if (a) a->checkPoint.emplace_back(furn);
    }
}

void OutpostManager::CreateTaskProp(StudentController* stu) {
    for (const std::string& id : stu->attribute->AttrCfg->taskProp) {
        engine::Node* n = ResManager::LoadTemplate("Prop/" + id);
        auto* prop = n ? n->GetComponent<Prop_Base>() : nullptr;
        Furniture_Table* table = prop ? BattleManager::RandomTaskTable(prop) : nullptr;
        if (!table) {
            engine::Log::Warning("学生道具无法放置: Prop/" + id);
            engine::Object::Destroy(n);
            continue;
        }
        prop->relatedUnit = stu;
        table->PickDown(prop);
    }
}
