/*
 * Opens a door for a unit, waits until it has passed through or time runs out, then closes it.
 */
#include "furniture/Furniture_Door.h"

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "framework/Tool.h"

// Without a barrier node nothing changes, so lockDoor cannot be set apart from the barrier.
void Furniture_Door::SetLockDoor(bool v) {
    engine::Node* barrier = relatedTrans.get();
    if (!barrier) return;
    barrier->SetActive(v);
    lockDoor = v;
}

bool Furniture_Door::CanOperate(NightUnit* who) {
    if (lockDoor) return false;
    return Furniture_Base::CanOperate(who);
}

void Furniture_Door::Operate() {
    Furniture_Base::Operate();
    time = 0;
    NightUnit* u = unit.Get();
    if (!u) return;
    engine::Vector3 p = node()->position(), f = node()->forward();
    engine::Vector3 at = u->UnitNode()->position();
    // True when the unit starts on the front side: with the door at z 0 facing +z and the unit at
    // z 2, the point behind at z -1 is further than z 1.
    forward = Tool::LoginDis(at, p - f) > Tool::LoginDis(at, p + f);
}

void Furniture_Door::InOperateUpdate() {
    if (NightUnit* u = unit.Get()) {
        time += engine::Time::deltaTime();
        engine::Vector3 p = node()->position(), f = node()->forward();
        engine::Vector3 beyond = forward ? p - f : p + f;
        // Stays open for up to 4 seconds, or until the unit comes within 0.5 of the far point.
        if (time <= 4 && Tool::LoginDis(u->UnitNode()->position(), beyond) >= 0.5f) return;
    }
    // The closing clip ends the operation; without one the door shuts at once.
    if (anim && anim->isActiveAndEnabled()) {
        // An "Exit" already playing is left to finish; its clip end calls CloseAnim.
        if (anim->CurrentStateName() == "Exit" || anim->Play("Exit")) return;
    }
    CloseAnim();
}

void Furniture_Door::Awake() {
    Furniture_Base::Awake();
    if (!anim) return;
    engine::Handle<Furniture_Door> self(this);
    anim->onClipEnd = [self](int, const std::string& state) {
        if (state == "Exit" && self) self->CloseAnim();
    };
}
