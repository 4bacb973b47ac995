#pragma once
#include <memory>
#include <string>
#include <vector>

#include "campaign/OutpostData_SO.h"
#include "campaign/StudentTemplete.h"
#include "engine/math/Vector3.h"
#include "framework/Singleton.h"
#include "ui/CaptionEnum.h"
#include "units/RescueRecord.h"

class Prop_Base;
class StudentController;

// Knows every night definition and which one is played, populates the night's map, and keeps the
// campaign's record of who came, who was rescued and who died. The record lives in the play
// archive; without one (no game root) every question answers "no" and nothing is written. It
// serves the record to the perks (RescueRecord).
class OutpostManager : public Singleton<OutpostManager>, public RescueRecord {
public:
    static constexpr int kCustomDay = 6;
    std::vector<std::shared_ptr<OutpostData_SO>> outpostsData;
    std::shared_ptr<OutpostData_SO> useData;
    static inline bool isreminisc = false;
    std::vector<std::shared_ptr<const StudentTemplete>> studentTemplete;  // by data id
    // Tonight's students as student template paths ("Student/<Identifier>"), and the ones among
    // them drawn from the candidates (the recorded ones, in a replay).
    static inline std::vector<std::string> nowNightStudents;
    static inline std::vector<std::string> nowNightReminiscStudents;
    // What a replay's start took out of the record, put back if the replay is lost.
    static inline std::vector<std::string> reminiscRescueStudent;
    static inline std::vector<std::string> reminiscDieStudent;
    // Who was rescued since tonight began, bosses and custom nights included, for the trace.
    static inline std::vector<std::string> rescuedTonight;
    // True from a replay's start until its win or loss: the record is out of the archive.
    static inline bool replayRecordOut = false;

    static const OutpostData_SO* UseData();
    static void SetOutpost(std::shared_ptr<OutpostData_SO> outpost, bool isreminisc);
    static std::shared_ptr<OutpostData_SO> GetOutpost(OutpostType type, int day);
    static std::shared_ptr<OutpostData_SO> GetOutpost(int day);
    static std::shared_ptr<OutpostData_SO> GetOutpost();
    // The single custom night (day 6) the custom window composes; none when nobody authored it.
    static std::shared_ptr<OutpostData_SO> CustomData();
    static void InGameStart();
    static void SetMusic();
    static void CreatProp();
    // Tonight's students from the night's lists, the archive and what came and was rescued.
    static void DetermineStudents();
    // Creates tonight's students on their routes, with their own furniture and items.
    static void CreateStudents();

    // The identifier a student template path stands for: its file name.
    static std::string IdentifierOf(const std::string& studentPath);
    static bool AlreadyCome(const StudentController* stu);
    static bool IsNowNightStudent(const std::string& name);
    bool AlreadyRescue(const std::string& name, bool always = true) const override;
    // A student's sanity reached 0: her reward now, and her place in the record.
    static void InRescueStudent(StudentController* stu);
    // The standing rewards of every rescued student, at the start of a night.
    static void InAlreadyRescueStudent(bool isFive);
    static void InWin();
    static void InLose();
    // A replay begins as if tonight's students had never been met; InLose puts them back.
    static void ForgetReplayedStudents();
    // A replay left before its end (back to the title, or the game closed) gives the record back
    // as a loss would, and saves it: a settings change saved mid-replay must not lose it.
    static void InAbandon();
    // After the fifth night: the ending the record earns, added once to the archive's endings.
    static CaptionEnum InEnd();

    void Awake() override;
    void OnDestroy() override;

private:
    static void CreateTaskFurniture(StudentController* stu);
    static void CreateTaskProp(StudentController* stu);
    static bool IsCustomNight();
    // A missing template, or one that is no item, logs and gives none.
    static Prop_Base* CreateProp(const std::string& path, engine::Vector3 pos = {});
    // On a free table, or removed again (with a log line) when none is left.
    static Prop_Base* PropOnTable(const std::string& path);
    // Vetch's reward on the fifth night and in replays: a Sunmote charged full.
    static void FullSunmote();
    // Brannock's stage, running, at a free furniture point.
    static void StageOnPoint();
    static void SetModify(const std::string& name, bool isFive);
};
