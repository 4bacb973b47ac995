#pragma once
#include <string>

#include "engine/core/NodeRef.h"
#include "ui/WindowRoot.h"

// The card before each night: the start hour and the night's number, held still while the map
// loads (saying so), then played out once the night is there.
class InterludeWnd : public WindowRoot<InterludeWnd> {
public:
    engine::NodeRef dayText;
    // "正在加载…", shown until the night has loaded.
    engine::NodeRef loading;
    // What the card shows, kept as text so the trace and tests read it without a font.
    std::string shownText;

    // The night has loaded: starts it and plays the card out.
    static void Finish();
    // The card's text for a night starting at that hour (hours past noon) on that day.
    static std::string DayText(int startTime, int day);
    // "1 s t", "2 n d", "3 r d", otherwise the number and " t h".
    static std::string Ordinal(int day);

    void FirstInitWnd() override;
    void InitWnd() override;
};
