#pragma once
#include "engine/core/NodeRef.h"
#include "ui/WindowRoot.h"

// The update notes, a page per button; it opens on the newest.
class UpdateWnd : public WindowRoot<UpdateWnd> {
public:
    engine::NodeRef ButtonGroup, TextGroup;

    void Click(int index);

    void FirstInitWnd() override;
    void InitWnd() override;
};
