#pragma once
// Sizes its own node to what its content asks for (a label's text, a group's children), so a
// text frame grows with each new line.
#include "engine/core/Component.h"

namespace engine::ui {

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };

    ContentSizeFitter();
    ~ContentSizeFitter() override;

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Applies the preferred size now; the layout pass calls it before laying out children.
    void Fit();
};

}  // namespace engine::ui
