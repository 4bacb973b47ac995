/*
 * Implements the game mode and screen state on top of the framework root. Awake takes the mode
 * from the archive the base class has loaded and schedules the play archive to be applied later.
 * Static getters fall back to fixed values without a root. Mode listeners live in a static list,
 * so they can register before a root exists and outlast it.
 */
#include "framework/GameRoot.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/platform/Display.h"

// The numbers must match the enumerators, because EnumText finds entries by the cast value.
template <>
const EnumTable EnumText<GameRoot::GameType>::table = {{0, "Terror", "恐怖"},
                                                       {1, "Normal", "正常"}};
template <>
const EnumTable EnumText<GameRoot::WindowState>::table = {
    {0, "Game", "游戏界面"}, {1, "Transition", "过渡状态"}, {2, "Select", "选择界面"}};

namespace {
const bool kGameRootType = engine::TypeRegistry::Component<GameRoot>("GameRoot")
                               .Field("gameType", &GameRoot::gameType)
                               .Field("gameState", &GameRoot::gameState)
                               .Done();
}  // namespace

void GameRoot::Awake() {
    GameRootBase<GameRoot>::Awake();
    if (!alive()) return;
    // Overrides the mode set in the scene; with no archive loaded the scene's value stands.
    if (ShowArchive) gameType = static_cast<GameType>(ShowArchive->gameType);
    // Runs once, after one second on the game clock. The archive is looked up when the timer
    // fires, not now, and passing this as owner cancels the call if the root is gone by then.
    CreateTimer(
        [] {
            if (ArchivesData_SO* a = ArchivesData_SO::playArchive()) a->Apply(false);
        },
        1.0f, 1, nullptr, this);
}

bool GameRoot::CheckLoaded() {
    if (isInit()) return true;
    engine::Resources::ReportBroken(engine::Resources::FileFor("Scenes/GameRoot") +
                                    ": the scene holds no GameRoot");
    return false;
}

void GameRoot::LeaveFullScreen() {
    if (engine::Display* d = engine::Display::Current()) d->SetFullScreen(false);
}

GameRoot::GameType GameRoot::NowGameType() {
    GameRoot* r = Instance();
    return r ? r->gameType : GameType::Terror;
}

// Listeners are told even when the mode is unchanged or there is no root to store it.
void GameRoot::SetNowGameType(GameType type) {
    if (GameRoot* r = Instance()) r->gameType = type;
    // Since this is a copy, a listener removed by an earlier one during the round is still called.
    auto listeners = Listeners();  // a listener may remove itself
    for (auto& [id, l] : listeners) l(type);
}

GameRoot::WindowState GameRoot::GameState() {
    GameRoot* r = Instance();
    return r ? r->gameState : WindowState::Game;
}

void GameRoot::SetGameState(WindowState state) {
    if (GameRoot* r = Instance()) r->gameState = state;
    engine::Log::Warning("游戏状态被设置为" + EnumText<WindowState>::Name(state));
}

std::vector<std::pair<int, GameRoot::GameTypeListener>>& GameRoot::Listeners() {
    static std::vector<std::pair<int, GameTypeListener>> listeners;
    return listeners;
}

// Ids count up from 1 and are not reused after removal, so an old id cannot remove a newer
// listener.
int GameRoot::AddOnGameTypeChange(GameTypeListener l) {
    static int next = 1;
    Listeners().emplace_back(next, std::move(l));
    return next++;
}

void GameRoot::RemoveOnGameTypeChange(int id) {
    auto& ls = Listeners();
    for (auto it = ls.begin(); it != ls.end(); ++it)
        if (it->first == id) {
            ls.erase(it);
            return;
        }
}
