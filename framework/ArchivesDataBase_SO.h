#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Reflection.h"

// The reusable base of a save archive: where its file lives, a write through a temporary file
// flushed and renamed over the old one, a load over the authored default that never fails towards
// its caller, and by-name float access to the settings properties. A file that cannot be read
// whole gets the defaults for what is unreadable, a message naming the file and the key, and a
// copy kept beside it, so the next save never silently destroys what the player had.
class ArchivesDataBase_SO {
public:
    // One settings property: read and written as a float whatever its field's type.
    struct Property {
        const char* name;
        float (*get)(const ArchivesDataBase_SO&);
        void (*set)(ArchivesDataBase_SO&, float);
    };
    // What the game writes into the "version" key; a file with a larger one came from a newer game.
    static constexpr int kVersion = 1;

    virtual ~ArchivesDataBase_SO() = default;
    std::string playerName;
    int UID = 0;
    static inline std::string teststring;  // never set by the game; shown by the title's test label
    static inline std::vector<Property> propertyS;

    virtual std::string Path() const = 0;
    // The persistent data folder followed by "/".
    static std::string DeletePath();
    std::string FullPath() const { return DeletePath() + Path(); }

    // Writes the archive; false (logged "文件操作失败: ...") leaves the file as it was.
    bool SaveFile() const;
    void NewPlayerLogon(const std::string& name);

    // The settings property of that name as a float; 0 (and no write) for any other name.
    float Item(const std::string& name) const;
    void SetItem(const std::string& name, float value);

    // The document as stored: the reflected fields in order, then "version".
    engine::Json ToJson() const;

protected:
    virtual const engine::TypeInfo& Type() const = 0;
    // The object as its reflected type sees it.
    virtual void* Self() = 0;
    virtual const void* Self() const = 0;
    // Called with the defaults already in place; overlays the file on them.
    void LoadOver();
    // Fixes values the file may hold but the game cannot use; true when it changed something.
    virtual bool Mend(std::string& what) = 0;

private:
    // "<name>_<32 hex digits><ext>.tmp" beside the file: a temporary of ours.
    std::string TempPath() const;
    bool IsOurTemp(const std::string& fileName) const;
    // Removes the temporaries a killed save left behind.
    void RemoveStaleTemps() const;
    // Keeps the unreadable text beside the file, once per distinct text.
    void KeepAside(const std::string& text) const;
    bool Overlay(const engine::Json& doc, std::string& problems);
};
