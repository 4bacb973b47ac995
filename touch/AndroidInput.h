#pragma once
#include "engine/core/NodeRef.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "framework/Singleton.h"
#include "framework/TouchLayout.h"

namespace engine::ui {
struct PointerEventData;
}

// The two sticks the player reads every frame. On the touch layouts the on-screen sticks write
// them while a finger holds one: the old layout's two fixed sticks whose handles follow the
// finger, or the new layout's floating sticks that start where the finger lands. Otherwise
// whatever drives engine::Input's sticks (W/A/S/D and the mouse, a headless script) lands here.
class AndroidInput : public Singleton<AndroidInput>, public TouchLayout {
public:
    static constexpr float range = 110;

    engine::Vector2 inputMove;    // x sideways, y forward
    engine::Vector2 inputRotate;  // x horizontal, y vertical

    engine::NodeRef oldMode, newMode;
    engine::NodeRef moveHandleOld, rotateHandleOld, moveHandleNew, rotateHandleNew;
    engine::Vector2 startOldMovePont, startOldRotatePont;
    engine::Rect moveOldRect, rotateOldRect;
    engine::Vector2 moveNewStartPos, rotateNewStartPos;

    // Ahead of every unit, so the player moves on this frame's sticks.
    AndroidInput() { SetExecutionOrder(-500); }

    // The new layout when isNew, else the old one.
    void SetMode(bool isNew) override;
    // Whether the on-screen controls show at all (a phone, or --touch on the desktop).
    static void ShowTouch(bool shown);
    static bool TouchShown() { return touchShown_; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OldDrag(engine::Node* handle, engine::Vector2 rest, engine::Vector2 touch,
                 engine::Vector2& input);
    void NewMoveDown(const engine::ui::PointerEventData* e);
    void NewMoveDrag(const engine::ui::PointerEventData* e);
    void NewMoveUp();
    void FollowArchive();
    bool Held() const;
    static inline bool touchShown_ = false;
};
