#include "furniture/Furniture_Camera.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "map/AudioManaqer.h"

bool Furniture_Camera::CanOperate(NightUnit* who) {
    const bool isPlayer = !who || who->IsPlayer();
    // Students wreck working cameras; the player mends wrecked ones.
    if (isPlayer != inOperate) return false;
    return Furniture_Base::CanOperate(who);
}

void Furniture_Camera::Operate() {
    Furniture_Base::Operate();
    if (anim) anim->SetEnabled(!inOperate);
    if (audio)
        audio_manaqer::Play(
            ResManager::LoadAudio(inOperate ? "Effect/CameraFailure" : "Effect/Camera_sound", true),
            audio, false, 1, 1);
    if (engine::Node* marker = relatedTrans.get()) marker->SetActive(inOperate);
}
