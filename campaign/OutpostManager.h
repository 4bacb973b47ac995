#pragma once
#include <memory>
#include <vector>

#include "campaign/OutpostData_SO.h"
#include "framework/Singleton.h"

// Knows every night definition and which one is played, and populates the night's map.
class OutpostManager : public Singleton<OutpostManager> {
public:
    std::vector<std::shared_ptr<OutpostData_SO>> outpostsData;
    std::shared_ptr<OutpostData_SO> useData;
    static inline bool isreminisc = false;

    static const OutpostData_SO* UseData();
    static void SetOutpost(std::shared_ptr<OutpostData_SO> outpost, bool isreminisc);
    static std::shared_ptr<OutpostData_SO> GetOutpost(OutpostType type, int day);
    static std::shared_ptr<OutpostData_SO> GetOutpost(int day);
    static std::shared_ptr<OutpostData_SO> GetOutpost();
    static void InGameStart();
    static void SetMusic();
    static void CreatProp();

    void Awake() override;
};
