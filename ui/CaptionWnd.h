#pragma once
#include <string>

#include "campaign/EndingCaption.h"
#include "engine/core/NodeRef.h"
#include "ui/CaptionEnum.h"
#include "ui/WindowRoot.h"

// The full-screen captions that open a campaign, unlock replay and tell the endings: the main
// text typed out a character every 0.1 s, then the second line, then three seconds before it ends.
class CaptionWnd : public WindowRoot<CaptionWnd>, public EndingCaption {
public:
    static constexpr float kCharTime = 0.1f;
    static constexpr float kHoldTime = 3;

    CaptionEnum type = CaptionEnum::Start;
    engine::NodeRef anim, desc, desc2, skip, lay;
    std::string text, text2, bgm;
    // What the two labels show, kept as text so the trace and tests read it without a font.
    std::string descText, desc2Text;
    int textCount = 0;
    bool play = false;
    float time1 = 0;
    float time2 = 0;

    // Sets the game in transition and shows the caption (EndingCaption::Show reaches it); one
    // already showing only takes the new kind, which decides what happens at its end.
    void Creat(CaptionEnum kind) override;
    void StartDesc();
    void EndDesc();

    void FirstInitWnd() override;
    void InitWnd() override;
    void Update() override;
    void OnDestroy() override;
};
