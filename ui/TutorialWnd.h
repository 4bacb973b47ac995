#pragma once
#include <vector>

#include "engine/core/NodeRef.h"
#include "ui/WindowRoot.h"

// Goes with the teaching night: skip brings its dawn near, K ends it at once.
class TutorialWnd : public WindowRoot<TutorialWnd> {
public:
    // The clock the skip button sets, in game minutes: a minute before the night's end.
    static constexpr double kSkipTime = 359;

    engine::NodeRef skip, title;
    std::vector<engine::NodeRef> testText;

    void FirstInitWnd() override;
    void Update() override;
};
