#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/ArchivesDataBase_SO.h"
#include "framework/DisplayDic.h"

// The game's save archive: campaign progress and settings, one object for the whole run.
class ArchivesData_SO : public ArchivesDataBase_SO {
public:
    int outpost = 1;
    int outpostType = 0;
    bool hasArchive = false;
    bool allowCustom = false;
    int gameType = 0;
    std::vector<int> gameEnd;
    std::vector<std::string> rescueStudent;
    std::vector<std::string> comeStudent;
    std::vector<std::string> deathStudent;
    DisplayDic<int, std::vector<std::string>> reminiscStudent;
    DisplayDic<std::string, int> jumpCount;
    int showMode = 0;
    float vQuality = 0;
    float vFPS = 0;
    float vMusic = 0;
    float vSound = 0;
    float vLight = 0;
    float vSensitivity = 0;
    int inputMode = 0;
    int difficulty = 0;

    std::string Path() const override { return "Wendry2Archives.json"; }

    // The game root's archive, or null before the root exists.
    static ArchivesData_SO* playArchive();
    // The archive for this run: a fresh copy of the authored default archive.
    static std::shared_ptr<ArchivesData_SO> Load();
    // Pushes the settings that exist so far into the running game and announces "ApplySetting".
    void Apply(bool save = true);
};
