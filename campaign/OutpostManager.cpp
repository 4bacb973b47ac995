#include "campaign/OutpostManager.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "framework/ArchivesData_SO.h"
#include "framework/ResManager.h"
#include "furniture/Furniture_Table.h"
#include "furniture/Prop_Base.h"
#include "map/AudioManaqer.h"
#include "map/BattleManager.h"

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
