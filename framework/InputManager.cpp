/*
 * Ties the generic action manager to this game. It supplies the window state that queries are
 * compared with, lays the archive's keys over the authored bindings at start, and passes the
 * walking keys to the engine's move stick. Rebind in the base class refills the table and then
 * calls Rebound, so the stick follows the new bindings. The fixed keys are read directly and do
 * not go through that table.
 */
#include "framework/InputManager.h"

#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "framework/ArchivesData_SO.h"

namespace {

const bool kRegistered = engine::TypeRegistry::Component<InputManager>("InputManager")
                             .Field("inputList", &InputManager::inputList)
                             .Done();

}  // namespace

engine::KeyCode InputManager::TabletKey() { return engine::Key::Q; }
engine::KeyCode InputManager::SkipTeachingKey() { return engine::Key::K; }

bool InputManager::FixedKeyDown(engine::KeyCode key) {
    return !Paused() && engine::Input::GetKeyDown(key);
}

std::string InputManager::FixedKeyUse(engine::KeyCode key) {
    if (key == TabletKey()) return "打开监控";
    if (key == SkipTeachingKey()) return "跳过教学夜";
    return {};
}

GameRoot::WindowState InputManager::NowWindowState() const { return GameRoot::GameState(); }

void InputManager::Start() {
    const ArchivesData_SO* arch = ArchivesData_SO::playArchive();
    // Without an archive an empty list is still passed, because Rebind also fills the table and
    // sets the move keys.
    Rebind(arch ? arch->keyBindings : std::vector<KVP<InputState, InputItem>>{});
}

void InputManager::Rebound() {
    const auto keys = [](InputState action, engine::KeyCode(&out)[2]) {
        const InputItem* item = Binding(action);
        out[0] = item ? item->MainValue : engine::Key::None;
        out[1] = item ? item->SpareValue : engine::Key::None;
    };
    engine::Input::MoveKeys move{};
    keys(InputState::Front, move.forward);
    keys(InputState::After, move.back);
    keys(InputState::Left, move.left);
    keys(InputState::Right, move.right);
    engine::Input::SetMoveKeys(move);
}
