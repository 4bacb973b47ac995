#include "framework/InputManager.h"

#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "framework/ArchivesData_SO.h"

namespace {

const bool kRegistered = engine::TypeRegistry::Component<InputManager>("InputManager")
                             .Field("inputList", &InputManager::inputList)
                             .Done();

}  // namespace

GameRoot::WindowState InputManager::NowWindowState() const { return GameRoot::GameState(); }

void InputManager::Start() {
    const ArchivesData_SO* arch = ArchivesData_SO::playArchive();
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
