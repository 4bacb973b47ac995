#pragma once
// Children in one row or one column, in child order.
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true, childControlHeight = true;
    bool childForceExpandWidth = false, childForceExpandHeight = false;

    Vector2 PreferredSize() const override;

protected:
    explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}
    void Arrange() override;

private:
    bool vertical_;
};

}  // namespace engine::ui
