/*
 * Lets the player hide inside a piece of furniture and lets students search it. Operate splits by
 * kind of unit: for the player inOperate flips between GetIn and GetOut, for a student it tells
 * whether somebody is caught. Getting in outlasts the call, through a short timer, then a mover
 * and at last Hidden, which sets the Hiding state; GetOut likewise finishes in its mover's
 * callback. The player's agent and the furniture's obstacle go off on the way in and come back on
 * when the way out ends.
 */
#include "furniture/Furniture_Wardrobe.h"

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/render/Camera.h"
#include "framework/EventManager.h"
#include "framework/GameRoot.h"
#include "framework/Seam.h"
#include "furniture/PropRuleHelp.h"
#include "map/AreaPoint.h"
#include "map/BattleManager.h"
#include "map/MapRoot.h"
#include "units/PlayerController.h"
#include "units/PlayerHud.h"
#include "units/StudentController.h"

namespace {
// The near clipping distance outside any wardrobe.
constexpr float kNearClip = 0.2f;
constexpr float kMoveSpeed = 3;
constexpr float kCaughtSpeed = 5;
// The player slips in only after the door has swung open.
constexpr float kGetInDelay = 0.2f;

void SetNearClip(PlayerController* player, float d) {
    if (player->cam) player->cam->SetNearClipPlane(d);
}

// The obstacle is optional; furniture without one is left as it is.
void Obstacle(Furniture_Base* f, bool on) {
    if (f->obs) f->obs->SetEnabled(on);
}
}  // namespace

void Furniture_Wardrobe::Look(NightUnit*) { desc = inOperate ? "离开掩体" : "进入掩体"; }

// A unit that is neither the player nor a student, or no unit at all, does nothing here.
void Furniture_Wardrobe::Operate() {
    NightUnit* who = unit.Get();
    if (auto* player = dynamic_cast<PlayerController*>(who))
        PlayerOperate(player);
    else if (auto* stu = dynamic_cast<StudentController*>(who))
        StudentOperate(stu);
}

void Furniture_Wardrobe::InOperateUpdate() {
    auto* player = dynamic_cast<PlayerController*>(unit.Get());
    // While the player hides here, the furniture he operates is set back to this one whenever it
    // has changed, so that his next operation lets him out. The state test leaves him alone while
    // he is still moving in or out.
    if (player && player->State() == UnitState::Hiding && player->OperateFurniture() != this)
        player->SetOperateFurniture(this);
}

void Furniture_Wardrobe::PlayerOperate(PlayerController* player) {
    // Checked before the base class's Operate, so a refused attempt has no other effect. It only
    // bars the way in: someone already inside can leave, and a hunter flagged as Boss does not
    // hold the door.
    StudentController* hunter = BattleManager::Hunter();
    if (hunter && !hunter->HasFlag(StuFlagEnum::Boss) && !inOperate) {
        // A hunter on his heels holds the door shut.
        PropRuleHelp::Line("门推不开", 3);
        return;
    }
    // Remembered before the base class runs, so the flip does not depend on what that call does to
    // inOperate.
    const bool wasInside = inOperate;
    Furniture_Base::Operate();
    inOperate = !wasInside;
    if (inOperate)
        GetIn(player);
    else
        GetOut(player);
}

void Furniture_Wardrobe::GetIn(PlayerController* player) {
    player->pickCD = 2;
    if (auto* rider = dynamic_cast<StudentController*>(BattleManager::CarriedOnBack())) {
        // Whoever rides on his back strikes the moment he stops to squeeze in.
        MapRoot* map = MapRoot::Instance();
        // The rider is taken off the player and gets her agent back before the kill starts. The
        // return then skips the hiding steps, so the player's agent and the obstacle stay as they
        // were.
        rider->node()->SetParent(map ? map->studentRoot.get() : nullptr, true);
        if (rider->agent) rider->agent->SetEnabled(true);
        BattleManager::JumpKill(rider, DeathMode::Assassin);
        return;
    }
    // The agent must be off before the mover starts, or both would steer the player.
    if (player->agent) player->agent->SetEnabled(false);
    player->SetState(UnitState::Show);
    if (!BattleManager::ViewPad) player->PlayAnim("Grand", 0);
    if (!animName.empty()) player->PlayAnim(animName, 2);
    // Stays off while the player is inside; GetOut turns it on again once he stands clear.
    Obstacle(this, false);
    player->SetInCrawl(false);
    EventManager::Trigger("EnterHide_Stu");
    engine::Handle<Furniture_Wardrobe> self(this);
    engine::Handle<PlayerController> who(player);
    // The timer holds handles, since either the player or the furniture may be gone when it fires.
    GameRoot::CreateTimer(
        [self, who] {
            PlayerController* p = who.Get();
            Furniture_Wardrobe* w = self.Get();
            if (!p || !w) return;
            // A player who is being killed by the time the delay ends is not moved inside.
            if (p->deathMode != DeathMode::None) {
                PlayerController::PlaySound("Denied");
                return;
            }
            // relatedTrans is optional; without it the player is moved to the furniture's own
            // position and angles.
            engine::Node* spot = w->relatedTrans.get();
            engine::Node* at = spot ? spot : w->node();
            GameRoot::CreateMover<PlayerController>(p, at->position(), at->eulerAngles(),
                                                    kMoveSpeed, 1, [self](PlayerController* moved) {
                                                        if (self) self->Hidden(moved);
                                                    });
        },
        kGetInDelay, 1, nullptr, this);
}

// The last step of getting in, run when the mover arrives. Look is called again because the text
// must now offer the way out.
void Furniture_Wardrobe::Hidden(PlayerController* player) {
    player->SetState(UnitState::Hiding);
    player->SetOperateFurniture(this);
    Look(player);
    if (PlayerHud* hud = Seam<PlayerHud>::Get()) hud->ShowButton(this, true);
    Outline(player, false);
    // The furniture's own area is preferred, and the map is searched by position only when it has
    // none.
    player->SetArea(area.Get() ? area.Get() : BattleManager::WhereArea(node()->position()));
    // Each hiding place has its own near clipping distance; GetOut sets the common one again.
    SetNearClip(player, cameraCilpMin);
}

void Furniture_Wardrobe::GetOut(PlayerController* player) {
    player->pickCD = 2;
    player->SetState(UnitState::Show);
    SetNearClip(player, kNearClip);
    engine::Handle<Furniture_Wardrobe> self(this);
    // The way out ends one unit in front: from (2, 0, 3) with forward (0, 0, 1) the player is
    // brought to (2, 0, 4).
    GameRoot::CreateMover<PlayerController>(player, node()->position() + node()->forward(),
                                            node()->eulerAngles(), kMoveSpeed, 1,
                                            [self](PlayerController* p) {
                                                p->SetState(UnitState::GRAND);
                                                // Enabled first and then warped, because the player
                                                // was moved without his agent.
                                                if (p->agent) {
                                                    p->agent->SetEnabled(true);
                                                    p->agent->Warp(p->node()->position());
                                                }
                                                // Only the obstacle depends on the furniture still
                                                // being there; the player gets his state and agent
                                                // back either way.
                                                if (self) Obstacle(self.Get(), true);
                                                if (!BattleManager::ViewPad)
                                                    p->PlayAnim("Grand", 0);
                                            });
}

void Furniture_Wardrobe::StudentOperate(StudentController* stu) {
    // Read before inOperate is cleared, since it decides between a plain search and a kill. After
    // either one the place counts as empty.
    const bool playerInside = inOperate;
    Furniture_Base::Operate();
    inOperate = false;
    if (!playerInside) return;
    auto* player = dynamic_cast<PlayerController*>(BattleManager::Player.Get());
    // With an animator the "Entry2" animation plays and the player is not moved; the mover is only
    // for furniture without one.
    if (anim) {
        anim->SetEnabled(true);
        anim->Play("Entry2");
    } else if (player) {
        // Dragged out into the room in front of the door.
        GameRoot::CreateMover<PlayerController>(player, node()->position() + node()->forward(),
                                                node()->eulerAngles(), kCaughtSpeed, 1);
    }
    BattleManager::JumpKill(stu, DeathMode::Jump);
}
