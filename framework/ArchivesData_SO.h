#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/ArchivesDataBase_SO.h"
#include "framework/DisplayDic.h"
#include "framework/InputItem.h"
#include "framework/InputState.h"
#include "framework/KVP.h"

// The game's save archive: campaign progress and settings, one object for the whole run, kept by
// the game root and written to "Wendry2Archives.json" in the persistent data folder. Every change
// is made in memory; the file changes only on Save, Apply(true), NewArch or SaveFile.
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
    // The keys the player chose in the settings, laid over the authored bindings; empty: none.
    std::vector<KVP<InputState, InputItem>> keyBindings;

    std::string Path() const override { return "Wendry2Archives.json"; }

    // The ten settings properties, all floats; the int ones truncate toward zero on write.
    float ShowMode() const { return static_cast<float>(showMode); }
    void ShowMode(float v) { showMode = TruncateToInt(v); }
    float V_Quality() const { return vQuality; }
    void V_Quality(float v) { vQuality = v; }
    float V_FPS() const { return vFPS; }
    void V_FPS(float v) { vFPS = v; }
    float V_Music() const { return vMusic; }
    void V_Music(float v) { vMusic = v; }
    float V_Sound() const { return vSound; }
    void V_Sound(float v) { vSound = v; }
    float V_Light() const { return vLight; }
    void V_Light(float v) { vLight = v; }
    float V_Sensitivity() const { return vSensitivity; }
    void V_Sensitivity(float v) { vSensitivity = v; }
    float InputMode() const { return static_cast<float>(inputMode); }
    void InputMode(float v) { inputMode = TruncateToInt(v); }
    float Difficulty() const { return static_cast<float>(difficulty); }
    void Difficulty(float v) { difficulty = TruncateToInt(v); }
    float GameType() const { return static_cast<float>(gameType); }
    void GameType(float v) { gameType = TruncateToInt(v); }

    // The game root's archive, or null before the root exists.
    static ArchivesData_SO* playArchive();
    // The archive for this run: the authored default with the save file laid over it. Never
    // fails: a missing file is created, an empty one gives the defaults, a broken one the
    // defaults for what is broken (logged, with a copy of the file kept beside it).
    static std::shared_ptr<ArchivesData_SO> Load();
    // A fresh copy of the authored default "GameData/Archive_Default".
    static std::shared_ptr<ArchivesData_SO> Default();
    // Fills propertyS with the ten settings properties, once.
    static void InitRef2();

    // Pushes every setting into the running game, announces "ApplySetting", then saves if asked.
    void Apply(bool save = true);
    // A new campaign record in the game root's archive, saved.
    static void NewArch();
    // Saves the game root's archive; isEnd changes nothing.
    static bool Save(bool isEnd = false);
    bool PrivSave(bool isEnd = false) const;

protected:
    const engine::TypeInfo& Type() const override;
    void* Self() override { return this; }
    const void* Self() const override { return this; }
    bool Mend(std::string& what) override;

private:
    // Saturates instead of the undefined cast of a float beyond the int range.
    static int TruncateToInt(float v);
    void ApplyDisplay() const;
    void ApplyQuality() const;
    void ApplyTouch() const;
    void ApplyGameType() const;
    void ApplyMixer() const;
    void ApplyKeys() const;
};
