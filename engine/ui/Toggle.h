#pragma once
// An on/off control. The change event fires only when the value really changes, whether the
// pointer or code changed it.
#include "engine/core/NodeRef.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Toggle : public Selectable {
public:
    UIEvent<bool> onValueChanged;
    // Shown while on (the check mark).
    NodeRef graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    unsigned HandledPointerEvents() const override {
        return Selectable::HandledPointerEvents() | kPointerClick;
    }
    void OnPointerClick(const PointerEventData&) override;
    void Awake() override;

private:
    friend class UITypes;
    void RefreshGraphic();
    bool isOn_ = false;
};

}  // namespace engine::ui
