#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/NodeRef.h"
#include "ui/WindowRoot.h"

class OutpostData_SO;
class StudentTemplete;
class UnitData_SO;

// The custom night: the player picks who comes, who counts as rescued, the start hour and the
// power. Alone (from the title) it composes the one custom night and starts it; from the night
// selection it composes four campaign nights in a row, each student used once, then opens the
// campaign. The save keeps no lineups: a campaign night reached in a later run is chosen again
// here just before it starts. A refused choice (a sixth student, a night with nobody) says why,
// plays "Denied" and leaves the lists as they were.
class CustomWnd : public WindowRoot<CustomWnd> {
public:
    static constexpr int kMaxCampaignStudents = 5;
    static constexpr int kCampaignNights = 4;
    static constexpr int kPowerStep = 6000;
    static constexpr int kMaxPower = 96000;
    static constexpr int kStartPower = 24000;
    static constexpr int kEarliestHour = 7;
    static constexpr int kLatestHour = 17;

    std::string Temp;  // template path of one roster entry
    engine::NodeRef layout, T_title, T_Tip, confirm, up, down, random, timeup, timedown;
    engine::NodeRef T_startTime, T_havePower;
    engine::NodeRef showRoot, showIcon, showText, showName, showHalo;
    engine::NodeRef come, rescue;

    std::shared_ptr<OutpostData_SO> data;
    int I_Time = 12;  // kept for the run
    int I_power = kStartPower;
    int nowSelect = 0;
    std::vector<int> OptShow;

    // "1 AM" for hour 13: the night clock counts hours past noon.
    static std::string TimeText(int hour24);
    // The six grade lines of the detail panel.
    static std::string GradeText(const UnitData_SO& data);
    static std::shared_ptr<const StudentTemplete> IndexToStu(int index);
    // -1 for a path that is no roster template.
    static int StuToIndex(const std::string& path);
    // The campaign's nights are being composed (the night selection opened the window), or one
    // of them is chosen again.
    static bool Campaign();
    // A campaign night to compose whose lineup was not chosen in this run: the save keeps no
    // lineups, so closing the game loses them.
    static bool LineupLost(const OutpostData_SO& night);
    // Opens the window at that campaign night to choose its lost lineup again; confirming starts
    // the night. Going on with the campaign, the students the archive says came before stay out;
    // a replay may bring anyone back.
    static void ChooseAgain(int day, bool isreminisc = false);

    void ShowStudent(int index);
    void TrySelectStudent(bool on);
    void TryRescueStudent(bool on);
    void SelectStudent(int i);
    void UnSelectStudent(int i);
    void RescueStudent(int i);
    void UnRescueStudent(int i);
    void Random();
    void Confirm();
    void NextNight();
    void PowerStep(int delta);
    void TimeStep(int delta);

    void FirstInitWnd() override;
    void InitWnd() override;
    void UnInitWnd() override;

private:
    engine::Node* Entry(int i) const;
    bool FrameOn(int i) const;
    bool Coming(int i) const;
    bool Rescued(int i) const;
    // Chosen entries show their frame: white when coming, yellow when rescued.
    void RefreshFrame(int i);
    // The toggles of the shown student, set without running their handlers.
    void SyncToggles();
    // The night being composed, its lists emptied and its hour and power what the window shows.
    bool TakeNight(std::shared_ptr<OutpostData_SO> night);
    void ShowNightHeader();
    // Hides the students the archive says came in earlier nights.
    void HideRecordedStudents();
    // True, refusing, when nobody comes to the night being composed.
    bool RefuseNobody();
    void Deny(const std::string& tip);
    bool choosingAgain_ = false;
    bool replayAgain_ = false;
};
