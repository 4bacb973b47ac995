#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/NodeRef.h"
#include "framework/KVP.h"
#include "ui/PlotButton.h"
#include "ui/TipData_SO.h"
#include "ui/WindowRoot.h"

namespace engine {
class AudioClip;
}

// The assistant's tips: PlayPlot(n) opens the overlay, which waits 5 s, then types each line of
// tip n at 5 characters a second while its voice plays, and moves on after the line's length x
// 0.2 + 2 s or the end of its voice, whichever is later. After the last line it closes. The
// skip button is a jump that closes it; closing, or the night's end, stops the voice. A tip
// number with no tip is an error in the log and opens nothing.
class QuennaRoot : public WindowRoot<QuennaRoot> {
public:
    static constexpr float kFirstDelay = 5;
    static constexpr float kCharsPerSecond = 5;
    static constexpr float kVoiceVolume = 0.5f;

    // Tip assets by resource path, indexed by tip number.
    std::vector<std::string> list;
    // The controls that play a tip.
    std::vector<PlotButton> plots;
    engine::NodeRef textFrame, T_text, B_skip, picture;

    std::vector<KVP<std::string, std::string>> nowTip;
    int progress = 0;
    float timeNow = 0;
    float textNowLength = 0;
    int textMaxLength = 0;
    std::string targetText;
    std::string shownText;  // what T_text shows, kept as text for tests

    void PlayPlot(int num);
    // The tip of that number, or null.
    const TipData_SO* Tip(int num) const;

    void FirstInitWnd() override;
    void InitWnd() override;
    void UnInitWnd() override;
    void Update() override;

private:
    void OnGameEnd();
    void ShowParts(bool shown);
    void NextLine();
    void Type(float dt);
    std::vector<std::shared_ptr<TipData_SO>> tips_;
    std::string image_;
    std::shared_ptr<engine::AudioClip> voice_;
};
