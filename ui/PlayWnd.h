#pragma once
#include <string>

#include "ui/WindowRoot.h"

// The play screen's night clock and power store. The clock runs while the screen is open; one game
// minute lasts TimeScale seconds.
class PlayWnd : public WindowRoot<PlayWnd> {
public:
    static constexpr float TimeScale = 1.5f;

    // Kept in double: a long night adds tiny steps to a large sum, and float drifts by seconds.
    double time = 0;      // game minutes since the night began
    double realTime = 0;  // seconds of game time since the night began
    static inline float EndTime = 359;
    static inline int lastHour = 12;
    static inline bool alreadyEnd = false;
    // How the last night ended, for the headless run's end line; None until one ends.
    enum class NightEnd { None, Win, Lose };
    static inline NightEnd nightEnd = NightEnd::None;

    float RemainPower = 24000;
    float usageNow = 2;
    float usageBaseSpeed = 1.1f;

    // What the screen shows; the layout's labels mirror these.
    std::string UsageText;
    float UsageImage = 0;  // fill amount
    std::string RemainText;
    std::string TimeNumText;
    std::string NightNumText;
    std::string TypeText;
    std::string RemainCostText;
    std::string RemainCostImage;  // sprite name, "" for the window manager's empty sprite
    int costShown = 0;            // times the cost pop-up has played this night

    static int Hour24();
    static int Hour();
    static int Min();
    static double RealTime();
    static float RemainPowerNow();
    static std::string ClockText();
    static void RenovateUsage(int value);
    static void CostPower(int value, const std::string& spr = "");
    static void Win();
    static void Lose();
    static void Open() { WndState(true); }
    static void Close() { WndState(false); }
    // Lets the clock reach EndTime at once (bombs, the tutorial, the last rescue).
    static void JumpToEnd();

    void InitWnd() override;
    void UnInitWnd() override;
    void Update() override;

private:
    void BaseDrain();
    void RefreshClock();
    void CampaignStep();
    static void ToEnd();
    static int StartTime();
    static int Difficulty();
    bool drainActive_ = false;
    float drainIn_ = 0;  // seconds to the next base drain
};
