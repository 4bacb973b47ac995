#include "furniture/Furniture_Mirror.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "framework/Tool.h"
#include "map/BattleManager.h"
#include "units/PlayerController.h"

namespace {
// Beyond this the reflection is not worth drawing.
constexpr float kReflectRange = 10;

PlayerController* ThePlayer() {
    return dynamic_cast<PlayerController*>(BattleManager::Player.Get());
}
}  // namespace

bool Furniture_Mirror::CanOperate(NightUnit* who) {
    PlayerController* player = ThePlayer();
    if (player && player->flashlightState) return false;
    return Furniture_Base::CanOperate(who);
}

void Furniture_Mirror::InOperateUpdate() {
    auto* looking = dynamic_cast<PlayerController*>(unit.Get());
    if (!looking || looking->OperateFurniture() != this) {
        inOperate = false;
        return;
    }
    looking->ReduceSan(engine::Time::deltaTime() * 4.4f);
}

void Furniture_Mirror::Update() {
    Furniture_Base::Update();
    engine::Camera* cam = mirror.Get();
    PlayerController* player = ThePlayer();
    if (cam) cam->SetEnabled(player && Tool::LoginDis(player->node(), node()) <= kReflectRange);
}
