#pragma once
#include <functional>
#include <vector>

#include "framework/EnumText.h"
#include "framework/GameRootBase.h"

// The game's root: game mode, which kind of screen is in front, and the services of the run.
class GameRoot : public GameRootBase<GameRoot> {
public:
    enum class GameType { Terror = 0, Normal = 1 };
    enum class WindowState { Game = 0, Transition = 1, Select = 2 };

    GameType gameType = GameType::Terror;
    WindowState gameState = WindowState::Select;

    void Awake() override;

    // After the "GameRoot" scene has loaded: without a root in it nothing of the game can run, so
    // that is reported as broken data (naming the scene file) and false comes back.
    static bool CheckLoaded();

    // Terror when there is no root.
    static GameType NowGameType();
    // Stores the mode, then tells every listener in the order they were added.
    static void SetNowGameType(GameType type);
    // Game when there is no root.
    static WindowState GameState();
    static void SetGameState(WindowState state);

    using GameTypeListener = std::function<void(GameType)>;
    static int AddOnGameTypeChange(GameTypeListener l);
    static void RemoveOnGameTypeChange(int id);

protected:
    void LeaveFullScreen() override;

private:
    static std::vector<std::pair<int, GameTypeListener>>& Listeners();
};

template <>
const EnumTable EnumText<GameRoot::GameType>::table;
template <>
const EnumTable EnumText<GameRoot::WindowState>::table;
