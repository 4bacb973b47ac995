#pragma once
// Base of the controls: interactable flag and the colour tint of their target graphic as the
// pointer hovers, presses or the control is switched off.
#include "engine/core/Component.h"
#include "engine/core/NodeRef.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

class Selectable : public Component, public PointerHandler {
public:
    // The graphic tinted by hover, press and the interactable flag; its own node's when unset.
    NodeRef targetGraphic;
    Color normalColor = Color::white();
    Color highlightedColor{0.9f, 0.9f, 0.9f, 1};
    Color pressedColor{0.7f, 0.7f, 0.7f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Its own flag and every canvas group above it allow interaction, and it is live.
    bool IsInteractable() const;

    unsigned HandledPointerEvents() const override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerEnter(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void RefreshTint();

private:
    friend class UITypes;
    bool interactable_ = true;
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace engine::ui
