/*
 * Fills inputMove and inputRotate from one of two sources. Start hooks callbacks onto the
 * detectors of the four handles, and these write the sticks as pointer events arrive; in frames
 * when no handle is held, Update copies engine::Input's sticks over them. SetMode swaps the two
 * layouts, at start by the archive's inputMode, while ShowTouch switches the parent they share.
 */
#include "touch/AndroidInput.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "framework/ArchivesData_SO.h"
#include "touch/ButtonPressDetector.h"

namespace {
const bool kRegistered = engine::TypeRegistry::Component<AndroidInput>("AndroidInput")
                             .Field("oldMode", &AndroidInput::oldMode)
                             .Field("newMode", &AndroidInput::newMode)
                             .Field("moveHandleOld", &AndroidInput::moveHandleOld)
                             .Field("rotateHandleOld", &AndroidInput::rotateHandleOld)
                             .Field("moveHandleNew", &AndroidInput::moveHandleNew)
                             .Field("rotateHandleNew", &AndroidInput::rotateHandleNew)
                             .Done();

// Shorter than this a drag has no direction.
constexpr float kDeadLength = 0.00001f;

ButtonPressDetector* Detector(const engine::NodeRef& n) {
    return n ? n->GetComponent<ButtonPressDetector>() : nullptr;
}

// A drag too short to have a direction gives the zero vector instead of a division by almost
// nothing.
engine::Vector2 Direction(engine::Vector2 v) {
    const float d = v.magnitude();
    return d > kDeadLength ? v / d : engine::Vector2{};
}

// The floating stick's picture is the area's first child, and its knob is the picture's own first
// child; the layout has to keep that order.
engine::Node* Picture(const engine::NodeRef& area) { return area ? area->GetChild(0) : nullptr; }
}  // namespace

void AndroidInput::Awake() {
    Singleton<AndroidInput>::Awake();
    // The base's Awake can leave this object no longer alive, and such an object must not take
    // over the seam.
    if (!alive()) return;
    // Applying the settings switches the layout through this seam.
    Seam<TouchLayout>::Serve(this);
}

void AndroidInput::Start() {
    if (auto* rt = engine::ui::RectTransform::Of(moveHandleOld.get())) {
        // The rest positions are read before any drag can move the handles, because each release
        // puts them back here.
        startOldMovePont = rt->screenPosition();
        moveOldRect = rt->rect();
    }
    if (auto* rt = engine::ui::RectTransform::Of(rotateHandleOld.get())) {
        startOldRotatePont = rt->screenPosition();
        rotateOldRect = rt->rect();
    }
    if (ButtonPressDetector* d = Detector(rotateHandleOld)) {
        // The callback looks the handle up again at each event and keeps no transform pointer.
        d->_Drag = [this](const engine::ui::PointerEventData* e) {
            OldDrag(rotateHandleOld.get(), startOldRotatePont, e->position, inputRotate);
        };
        d->_Up = [this](const engine::ui::PointerEventData*) {
            if (auto* rt = engine::ui::RectTransform::Of(rotateHandleOld.get()))
                rt->SetScreenPosition(startOldRotatePont);
            inputRotate = {};
        };
    }
    if (ButtonPressDetector* d = Detector(moveHandleOld)) {
        d->_Drag = [this](const engine::ui::PointerEventData* e) {
            OldDrag(moveHandleOld.get(), startOldMovePont, e->position, inputMove);
        };
        d->_Up = [this](const engine::ui::PointerEventData*) {
            if (auto* rt = engine::ui::RectTransform::Of(moveHandleOld.get()))
                rt->SetScreenPosition(startOldMovePont);
            inputMove = {};
        };
    }
    if (ButtonPressDetector* d = Detector(moveHandleNew)) {
        d->_Down = [this](const engine::ui::PointerEventData* e) { NewMoveDown(e); };
        d->_Drag = [this](const engine::ui::PointerEventData* e) { NewMoveDrag(e); };
        d->_Up = [this](const engine::ui::PointerEventData*) { NewMoveUp(); };
    }
    if (ButtonPressDetector* d = Detector(rotateHandleNew)) {
        // This stick has no picture to move: the landing point is its zero, and only the offset
        // from it counts.
        d->_Down = [this](const engine::ui::PointerEventData* e) {
            rotateNewStartPos = e->position;
            inputRotate = {};
        };
        d->_Drag = [this](const engine::ui::PointerEventData* e) {
            engine::Vector2 a = (e->position - rotateNewStartPos) / range;
            // Limited to a circle, unlike the old sticks: an offset of (110, 110) gives about
            // (0.71, 0.71), and (55, 0) gives (0.5, 0).
            if (a.magnitude() > 1) a = a.normalized();
            inputRotate = a;
        };
        d->_Up = [this](const engine::ui::PointerEventData*) { inputRotate = {}; };
    }
    FollowArchive();
    // After the window manager has hidden every canvas child at its set-up.
    ShowTouch(touchShown_);
}

// The input is limited to a square but the handle to a circle. With rest (200, 200) and touch
// (400, 310), dx and dy are both 110, so the input is (1, 1) while the handle is drawn at about
// (278, 278).
void AndroidInput::OldDrag(engine::Node* handle, engine::Vector2 rest, engine::Vector2 touch,
                           engine::Vector2& input) {
    const float dx = std::clamp(touch.x - rest.x, -range, range);
    const float dy = std::clamp(touch.y - rest.y, -range, range);
    const engine::Vector2 v{dx, dy};
    if (auto* rt = engine::ui::RectTransform::Of(handle))
        rt->SetScreenPosition(rest + Direction(v) * std::min(v.magnitude(), range));
    // Each axis on its own: a diagonal reaches (1, 1).
    input = {dx / range, dy / range};
}

// Moves the floating stick under the finger and shows it. The knob is centred again because the
// last drag left it pushed out.
void AndroidInput::NewMoveDown(const engine::ui::PointerEventData* e) {
    moveNewStartPos = e->position;
    engine::Node* picture = Picture(moveHandleNew);
    if (picture) picture->SetActive(true);
    if (auto* rt = engine::ui::RectTransform::Of(picture)) rt->SetScreenPosition(e->position);
    if (auto* knob = engine::ui::RectTransform::Of(picture ? picture->GetChild(0) : nullptr))
        knob->SetLocalPosition({});
    // The detector already counts as held, so Update leaves this zero alone and the player stands
    // still until the first drag.
    inputMove = {};
}

void AndroidInput::NewMoveDrag(const engine::ui::PointerEventData* e) {
    // Only the direction counts: the player always walks at full strength.
    const engine::Vector2 u = Direction(e->position - moveNewStartPos);
    engine::Node* picture = Picture(moveHandleNew);
    // The knob goes to the full range however short the drag: 5 pixels to the right give an input
    // of (1, 0) and a knob 110 out.
    if (auto* knob = engine::ui::RectTransform::Of(picture ? picture->GetChild(0) : nullptr))
        knob->SetLocalPosition(u * range);
    inputMove = u;
}

void AndroidInput::NewMoveUp() {
    if (engine::Node* picture = Picture(moveHandleNew)) picture->SetActive(false);
    inputMove = {};
}

void AndroidInput::SetMode(bool isNew) {
    if (newMode) newMode->SetActive(isNew);
    if (oldMode) oldMode->SetActive(!isNew);
}

// The wish is stored even when there is no instance or layout yet, and Start applies the stored
// value.
void AndroidInput::ShowTouch(bool shown) {
    touchShown_ = shown;
    // The layouts share one parent on the canvas; this node keeps running either way.
    AndroidInput* in = Instance();
    if (engine::Node* layouts = in && in->oldMode ? in->oldMode->parent() : nullptr)
        layouts->SetActive(shown);
}

void AndroidInput::FollowArchive() {
    ArchivesData_SO* arch = ArchivesData_SO::playArchive();
    // No archive, or an inputMode of 0 or less, selects the old layout.
    SetMode(arch && arch->inputMode > 0);
}

// One held handle stops Update for both sticks, so the other keeps what its own callbacks last
// wrote.
bool AndroidInput::Held() const {
    for (const engine::NodeRef* n :
         {&moveHandleOld, &rotateHandleOld, &moveHandleNew, &rotateHandleNew})
        if (ButtonPressDetector* d = Detector(*n); d && d->Get()) return true;
    return false;
}

void AndroidInput::Update() {
    // A finger on a stick wins; otherwise the keyboard, the mouse or the script steers.
    if (Held()) return;
    // Overwrites both sticks, so nothing from an earlier touch lingers once the handles are free.
    inputMove = engine::Input::GetStick(engine::Input::Stick::Move);
    inputRotate = engine::Input::GetStick(engine::Input::Stick::Look);
}
