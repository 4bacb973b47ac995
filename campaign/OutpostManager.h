#pragma once
#include <memory>
#include <vector>

#include "campaign/OutpostData_SO.h"
#include "campaign/StudentTemplete.h"
#include "framework/Singleton.h"

class StudentController;

// Knows every night definition and which one is played, and populates the night's map.
class OutpostManager : public Singleton<OutpostManager> {
public:
    std::vector<std::shared_ptr<OutpostData_SO>> outpostsData;
    std::shared_ptr<OutpostData_SO> useData;
    static inline bool isreminisc = false;
    std::vector<std::shared_ptr<const StudentTemplete>> studentTemplete;
    static inline std::vector<std::shared_ptr<const StudentTemplete>> nowNightStudents;
    static inline std::vector<std::shared_ptr<const StudentTemplete>> nowNightReminiscStudents;
    static inline std::vector<std::string> reminiscRescueStudent;
    static inline std::vector<std::string> reminiscDieStudent;

    static const OutpostData_SO* UseData();
    static void SetOutpost(std::shared_ptr<OutpostData_SO> outpost, bool isreminisc);
    static std::shared_ptr<OutpostData_SO> GetOutpost(OutpostType type, int day);
    static std::shared_ptr<OutpostData_SO> GetOutpost(int day);
    static std::shared_ptr<OutpostData_SO> GetOutpost();
    static void InGameStart();
    static void SetMusic();
    static void CreatProp();
    // Tonight's students from the night's lists, the archive and what came and was rescued.
    static void DetermineStudents();
    // Creates tonight's students on their routes, with their own furniture and items.
    static void CreateStudents();

    void Awake() override;

private:
    static void CreateTaskFurniture(StudentController* stu);
    static void CreateTaskProp(StudentController* stu);
};
