#pragma once
#include <string>
#include <vector>

#include "campaign/OutpostType.h"

// One night, authored under "GameData/Outpost".
class OutpostData_SO {
public:
    OutpostType type = OutpostType::Basic;
    int day = 1;
    int startPower = 24000;
    int startTime = 12;                          // hour on the 24-hour scale the clock starts from
    std::vector<std::string> mainStudents;       // student template paths
    std::vector<std::string> candidateStudents;  // student template paths
    std::vector<std::string> rescueStudents;     // student identifiers
    int maxStudentCount = 3;
    bool allowAlready = false;
    bool allowRelease = false;
    bool onlyAlready = false;
    std::string Bgm;                 // music clip path, "" for a random one
    std::vector<std::string> props;  // item template paths
    // The custom window set this lineup in this run; the save keeps no lineups, so it is never
    // read from a file.
    bool lineupChosen = false;
};
