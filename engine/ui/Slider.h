#pragma once
// A value between two bounds, set by pressing or dragging along the control. The fill and the
// handle follow the value.
#include "engine/core/NodeRef.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UIEvent<float> onValueChanged;
    NodeRef fillRect;    // stretched from the low end to the value
    NodeRef handleRect;  // kept at the value
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;

    float value() const { return value_; }
    // Clamped (and rounded for whole numbers); the event fires only on a real change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    unsigned HandledPointerEvents() const override {
        return Selectable::HandledPointerEvents() | kPointerDrag;
    }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void Awake() override;

private:
    friend class UITypes;
    float Constrain(float v) const;
    void FollowPointer(Vector2 screen);
    void RefreshVisuals();
    float value_ = 0;
};

}  // namespace engine::ui
