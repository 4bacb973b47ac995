#pragma once
#include <memory>
#include <string>

#include "engine/core/NodeRef.h"
#include "framework/PlayTouchButtons.h"
#include "framework/UnitState.h"
#include "ui/WindowRoot.h"
#include "units/PlayerHud.h"

class PlayerController;

// The play screen: the night clock and power store, the sanity tint and stamina bar, the
// floating operate button over what the player aims at, the touch buttons and the tablet button.
// The clock runs while the screen is open; one game minute lasts TimeScale seconds. It updates
// after the units, so the button follows this frame's aim.
class PlayWnd : public WindowRoot<PlayWnd>, public PlayerHud, public PlayTouchButtons {
public:
    static constexpr float TimeScale = 1.5f;
    // How long the tablet takes to come up or go down.
    static constexpr float kPadCut = 0.33f;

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

    // What the labels show, kept as text so the trace and tests read it without a font.
    std::string UsageText;
    float UsageImage = 0;  // fill amount
    std::string RemainText;
    std::string TimeNumText;
    std::string NightNumText;
    std::string TypeText;
    std::string RemainCostText;
    std::string RemainCostImage;  // sprite path, "" for the window manager's empty sprite
    int costShown = 0;            // times the cost pop-up has played this night

    // The layout's nodes (paths from the window's root).
    struct Layout {
        engine::NodeRef button, arrow, monitoring, sanBg, staminaBar;
        engine::NodeRef lightButton1, lightButton2, ShiftButton1, ShiftButton2;
        engine::NodeRef OperateButton1, OperateButton2, oldButtonRoot, newButtonRoot, input1, touch;
        engine::NodeRef version, TimeNumText, NightNumText, TypeText;
        engine::NodeRef UsageText, UsageImage, RemainText, RemainCostText, RemainCostImage;
        engine::NodeRef costAnimator, powerIcon, students, hackerImage, WinOpenText;
    } ui;
    // Sprite paths of the touch buttons' two looks.
    std::string lightA, lightB, ShiftA, ShiftB;

    bool InShift_ = false;
    bool inCut = false;
    bool padUp = false;  // between the raise delay and the lowering
    float lastOperateTime = 0;
    UnitState lastState = UnitState::GRAND;
    int moveIndex = -1, rotateIndex = -1, LastTouch = 0;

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

    void EntryMonito(bool toMonito = true);
    void CloseMonito();
    static void CloseMonitoNow();
    void SetMode(bool isNew);
    void AndroidMove();
    void AndroidRotate();

    // What the player reports to the screen.
    bool InShift() const override { return InShift_; }
    void SetShift(bool value) override;
    void SetSan(float value) override;
    void ShowButton(Furniture_Base* furn, bool compel = false) override;
    void ShowButton(StudentController* stu, bool compel = false) override;
    void HideButton() override;
    // What the settings ask of the screen.
    void ShowTouchGroup(bool newGroup) override { SetMode(newGroup); }

    void FirstInitWnd() override;
    void InitWnd() override;
    void UnInitWnd() override;
    void Update() override;

private:
    void BaseDrain();
    void RefreshClock();
    void CampaignStep();
    void FollowTarget();
    void Operate();
    void ToggleLight();
    void ToggleShift();
    void ExitProtection();
    void AfterRaise(bool toMonito);
    void ShowUsage();
    void FollowArchive();
    static void Show(const engine::NodeRef& label, const std::string& text);
    static void ToEnd();
    static int StartTime();
    static int Difficulty();
    bool drainActive_ = false;
    float drainIn_ = 0;  // seconds to the next base drain
};
