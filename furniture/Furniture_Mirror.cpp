#include "furniture/Furniture_Mirror.h"

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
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

void Furniture_Mirror::Start() {
    Furniture_Base::Start();
    // Asked for before every frame, so the glass shows this frame's reflection.
    engine::Handle<Furniture_Mirror> self(this);
    renderHook_ = engine::Runtime::Get().AddHook(engine::FramePhase::BeforeRender, [self] {
        if (self) self->ShowReflection();
    });
}

void Furniture_Mirror::OnDestroy() {
    if (renderHook_) engine::Runtime::Get().RemoveHook(renderHook_);
    renderHook_ = 0;
    Furniture_Base::OnDestroy();
}

// Out of range the glass goes back to its own colour rather than keep a stale picture.
void Furniture_Mirror::ShowReflection() {
    engine::Camera* cam = mirror.Get();
    engine::MeshRenderer* r = glass.Get();
    const bool show = cam && r && cam->isActiveAndEnabled();
    if (show) cam->Render();
    // Again every frame while shown: aiming at the mirror rewrites its glass's values.
    if (!r || (!show && !showing_)) return;
    showing_ = show;
    engine::PropertyBlock block;
    r->GetPropertyBlock(block);
    block.SetTexture("_MainTex", show ? cam->targetTexture() : 0);  // 0: untextured again
    // The camera's picture is what it sees through the glass; a reflection is that, left for right.
    block.SetVector("_MainTex_ST", show ? -1 : 1, 1, show ? 1 : 0, 0);
    r->SetPropertyBlock(block);
}
