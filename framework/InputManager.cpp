#include "framework/InputManager.h"

#include "engine/core/Reflection.h"

namespace {

const bool kRegistered = engine::TypeRegistry::Component<InputManager>("InputManager")
                             .Field("inputList", &InputManager::inputList)
                             .Done();

}  // namespace

GameRoot::WindowState InputManager::NowWindowState() const { return GameRoot::GameState(); }
