#pragma once
#include "campaign/OutpostType.h"
#include "engine/core/NodeRef.h"
#include "ui/WindowRoot.h"

// The choice of the campaign's kind of night before a new game.
class SelectDiffWnd : public WindowRoot<SelectDiffWnd> {
public:
    engine::NodeRef B_Basic, B_Extra1, B_Challeng, B_Custom, B_Cancel;
    bool isCustom = false;
    // The custom night's night number being set up, 1 to 4.
    static inline int day = 1;
    static bool IsCustom() {
        SelectDiffWnd* w = Instance();
        return w && w->isCustom;
    }

    void FirstInitWnd() override;
    void InitWnd() override;
    void UnInitWnd() override;

private:
    void Choose(OutpostType type);
};
