#include "framework/ArchivesData_SO.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "framework/EventManager.h"
#include "framework/GameRoot.h"

namespace {
const bool kArchiveType = engine::TypeRegistry::Asset<ArchivesData_SO>("ArchivesData_SO")
                              .Field("playerName", &ArchivesData_SO::playerName)
                              .Field("UID", &ArchivesData_SO::UID)
                              .Field("outpost", &ArchivesData_SO::outpost)
                              .Field("outpostType", &ArchivesData_SO::outpostType)
                              .Field("hasArchive", &ArchivesData_SO::hasArchive)
                              .Field("allowCustom", &ArchivesData_SO::allowCustom)
                              .Field("gameType", &ArchivesData_SO::gameType)
                              .Field("gameEnd", &ArchivesData_SO::gameEnd)
                              .Field("rescueStudent", &ArchivesData_SO::rescueStudent)
                              .Field("comeStudent", &ArchivesData_SO::comeStudent)
                              .Field("deathStudent", &ArchivesData_SO::deathStudent)
                              .Field("reminiscStudent", &ArchivesData_SO::reminiscStudent)
                              .Field("jumpCount", &ArchivesData_SO::jumpCount)
                              .Field("showMode", &ArchivesData_SO::showMode)
                              .Field("vQuality", &ArchivesData_SO::vQuality)
                              .Field("vFPS", &ArchivesData_SO::vFPS)
                              .Field("vMusic", &ArchivesData_SO::vMusic)
                              .Field("vSound", &ArchivesData_SO::vSound)
                              .Field("vLight", &ArchivesData_SO::vLight)
                              .Field("vSensitivity", &ArchivesData_SO::vSensitivity)
                              .Field("inputMode", &ArchivesData_SO::inputMode)
                              .Field("difficulty", &ArchivesData_SO::difficulty)
                              .Done();
}  // namespace

ArchivesData_SO* ArchivesData_SO::playArchive() {
    GameRoot* root = GameRoot::Instance();
    return root ? root->ShowArchive.get() : nullptr;
}

std::shared_ptr<ArchivesData_SO> ArchivesData_SO::Load() {
    auto archive = engine::Resources::LoadAsset<ArchivesData_SO>("GameData/Archive_Default");
    if (!archive) {
        // Without the authored defaults the constructor values still make a playable archive.
        engine::Log::Error("存档加载失败: GameData/Archive_Default");
        archive = std::make_shared<ArchivesData_SO>();
    }
    return archive;
}

// Saving and the display, quality, touch, mixer and light settings join when the save file does.
void ArchivesData_SO::Apply(bool) {
    if (GameRoot::NowGameType() != static_cast<GameRoot::GameType>(gameType))
        GameRoot::SetNowGameType(static_cast<GameRoot::GameType>(gameType));
    EventManager::Trigger("ApplySetting");
}
