#include "furniture/Furniture_General.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "furniture/Prop_Base.h"
#include "map/AudioManaqer.h"
#include "map/BattleManager.h"

namespace {

using Action = Furniture_Base::FurnAction<Furniture_General>;

// Furniture that keeps sounding while it runs: a steady, non-fading wave.
void PeriodicWave(Furniture_General* f) {
    f->time += engine::Time::deltaTime();
    if (f->time <= (f->cfg ? f->cfg->audioTime : 0)) return;
    f->time = 0;
    AudioManaqer::WaveInfo wave;
    wave.point = f->node()->position();
    wave.range = f->cfg ? f->cfg->audioRange : 0;
    wave.time = f->cfg ? f->cfg->audioTime : 0;
    wave.decay = false;
    wave.decayStrength = 0.2f;
    AudioManaqer::StartWave(wave);
}

void PlayEffect(const std::string& name) {
    AudioPlayInfo info;
    info.path = name;
    AudioManaqer::PlaySound(info);
}

Action GeneratorRow() {
    Action a;
    a._CanOperate = [](Furniture_General* f, NightUnit* who) {
        if (who && Furniture_Base::IsTargetProp(who->CarriedProp(), "BatteryVoid")) {
            f->desc = "为[电池]充电";
            return true;
        }
        f->desc = f->inOperate ? "关闭电机" : "重启电机";
        return f->Furniture_Base::CanOperate(who);
    };
    a._Operate = [](Furniture_General* f) {
        NightUnit* who = f->unit.Get();
        if (who && Furniture_Base::IsTargetProp(who->CarriedProp(), "BatteryVoid")) {
            who->CarriedProp()->propName = "Battery";
            PlayEffect("CenserPickUp");
            return;
        }
        f->inOperate = !f->inOperate;
        const bool running = f->inOperate;
        if (f->audio) f->audio->SetEnabled(running);
        const char* state = running ? "Idle" : "Fault";
        if (engine::Node* rel = f->relatedTrans.get())
            if (auto* relAnim = rel->GetComponent<engine::Animator>()) relAnim->Play(state, 1);
        if (f->anim) f->anim->Play(state);
        f->time = f->cfg ? f->cfg->audioTime : 0;
        PlayEffect(running ? "PowerUp" : "PowerDown");
        BattleManager::RenovateUsage(running ? 2 : -2);
        if (BattleManager* bm = BattleManager::Instance()) bm->outage = !running;
    };
    a._InOperateUpdate = PeriodicWave;
    return a;
}

}  // namespace

std::map<std::string, Action> Furniture_General::furnData = {
    {"Generator", GeneratorRow()},
};

void Furniture_General::Start() {
    auto it = furnData.find(FurnitureName());
    action = it != furnData.end() ? it->second : Action{};
    if (action._Start) action._Start(this);
}

void Furniture_General::Operate() {
    if (action._Operate) action._Operate(this);
}

bool Furniture_General::CanOperate(NightUnit* who) {
    return action._CanOperate ? action._CanOperate(this, who) : Furniture_Base::CanOperate(who);
}

void Furniture_General::InOperateUpdate() {
    if (action._InOperateUpdate) action._InOperateUpdate(this);
}

void Furniture_General::EndHandle() {
    if (action._EndOperate) action._EndOperate(this);
    Furniture_Base::EndHandle();
}
