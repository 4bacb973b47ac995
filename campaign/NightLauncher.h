#pragma once
#include <memory>
#include <string>

#include "campaign/OutpostType.h"
#include "engine/core/Json.h"

class OutpostData_SO;

// Starts one night straight from the command line, and reports the night's state for the trace.
class NightLauncher {
public:
    // night is "<type>:<day>", e.g. "Basic:1". Loads "PlayMap" and starts the night as soon as it is
    // there. False, with the reason in error, for a malformed night or a night nobody authored.
    static bool Start(const std::string& night, std::string& error);
    // The night's definition, the run-wide services made; null, with the reason, as for Start.
    static std::shared_ptr<OutpostData_SO> Find(const std::string& night, std::string& error);
    static bool ParseNight(const std::string& night, OutpostType& type, int& day,
                           std::string& error);
    // True once the game is back on the title after a night, its scene loaded and any ending's
    // caption over.
    static bool AtTitle();
    // A won night goes on to the campaign's next night by itself. This leaves that night for the
    // title, as the pause menu's way back does; true when a night was running.
    static bool LeaveForTitle();
    // "win", "lose" or "none": how the night started last has ended so far.
    static std::string Outcome();
    // Sets "hour24", "clock", "power", "usage", "night", "areas" and "campaign" on a trace state
    // object.
    static void FillTrace(engine::Json& state);
    // Sets how the night stands as it ends, on a trace end line: "night", "clock", "death" (how
    // the player died, or null), "power", "minutes" (game minutes since the night began; clock,
    // power and minutes are null without a night running) and "rescued" (students rescued tonight).
    static void FillEnd(engine::Json& end);
    // The campaign's record: the night to continue with, replay or not, who came, was rescued or
    // died, and the endings reached; null without an archive.
    static engine::Json CampaignTrace();
    // The run-wide services a night needs, made here when the title flow has not made them;
    // false (reported as broken data) when the game root scene brings no root.
    static bool EnsureServices();
};
