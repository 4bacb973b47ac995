#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/NodeRef.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerHandler.h"

// A title button's hover look: while the pointer is over it its mark shows and its label takes
// the hover colour; leaving it, or the button going out of sight, puts both back.
class FrontOption : public engine::Behaviour, public engine::ui::PointerHandler {
public:
    engine::NodeRef mark, label;
    engine::Color hoverColor{0.9f, 0.22f, 0.2f, 1};

    bool Hovered() const { return hovered_; }

    unsigned HandledPointerEvents() const override {
        return engine::ui::kPointerEnter | engine::ui::kPointerExit;
    }
    void OnPointerEnter(const engine::ui::PointerEventData&) override { Show(true); }
    void OnPointerExit(const engine::ui::PointerEventData&) override { Show(false); }
    void Awake() override;
    void OnDisable() override { Show(false); }

private:
    void Show(bool hovered);
    bool hovered_ = false;
    engine::Color normalColor_ = engine::Color::white();
};
