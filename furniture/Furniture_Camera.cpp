/*
 * Switches a surveillance camera between working and wrecked, with inOperate as the wrecked state
 * that decides who may act next.
 */
#include "furniture/Furniture_Camera.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "framework/ArchivesData_SO.h"
#include "map/AudioManaqer.h"
#include "map/BattleManager.h"
#include "units/StudentController.h"

bool Furniture_Camera::CanOperate(NightUnit* who) {
    const bool isPlayer = !who || who->IsPlayer();
    // Students wreck working cameras; the player mends wrecked ones.
    if (isPlayer != inOperate) return false;
    // The base refuses a camera already inOperate unless its data lists AllowInOperate, so mending
    // depends on that flag, which also makes Operate toggle.
    return Furniture_Base::CanOperate(who);
}

void Furniture_Camera::Operate() {
    Furniture_Base::Operate();
    // The base call has already changed inOperate, so from here on it holds the new state.
    if (anim) anim->SetEnabled(!inOperate);
    if (audio)
        audio_manaqer::Play(
            ResManager::LoadAudio(inOperate ? "Effect/CameraFailure" : "Effect/Camera_sound", true),
            audio, false, 1, 1);
    if (engine::Node* marker = relatedTrans.get()) marker->SetActive(inOperate);
    if (inOperate) return;
    // Brackle wrecks cameras: each one mended wears her down.
    BattleManager* bm = BattleManager::Instance();
    if (!bm) return;
    const ArchivesData_SO* archive = ArchivesData_SO::playArchive();
    const float difficulty = archive ? static_cast<float>(archive->difficulty) : 0;
    // The loss shrinks as difficulty grows: 101 / 3, about 33.7, at difficulty 0 and 101 / 4 =
    // 25.25 at 2.
    for (const NightUnitRef& ref : bm->students)
        if (auto* stu = dynamic_cast<StudentController*>(ref.Get());
            stu && stu->Identifier() == "Brackle")
            stu->SetSan(stu->San() - 101.0f / (difficulty * 0.5f + 3));
}
