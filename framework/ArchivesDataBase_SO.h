#pragma once
#include <string>

// The reusable base of a save archive.
class ArchivesDataBase_SO {
public:
    virtual ~ArchivesDataBase_SO() = default;
    std::string playerName;
    int UID = 0;
    virtual std::string Path() const = 0;
};
