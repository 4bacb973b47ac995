#pragma once
#include <string>

#include "engine/core/NodeRef.h"
#include "ui/WindowRoot.h"
#include "units/DialogueLine.h"

// The one-line message used all over the game: its authored show-and-hide animation lasts five
// seconds and is sped up or slowed down so the line stays as long as asked.
class DialogueWnd : public WindowRoot<DialogueWnd>, public DialogueLine {
public:
    static constexpr float kAnimLength = 5;

    engine::NodeRef anim, text;
    // What the label shows, kept as text so the trace and tests read it without a font.
    std::string shownText;

    // A new line replaces the one showing and starts its time again.
    void Creat(const std::string& line, float time) override;

    void FirstInitWnd() override;
};
