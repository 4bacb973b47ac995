#pragma once
#include <string>

#include "campaign/OutpostType.h"
#include "engine/core/Json.h"

// Starts one night straight from the command line, and reports the night's state for the trace.
class NightLauncher {
public:
    // night is "<type>:<day>", e.g. "Basic:1". Loads "PlayMap" and starts the night as soon as it is
    // there. False, with the reason in error, for a malformed night or a night nobody authored.
    static bool Start(const std::string& night, std::string& error);
    static bool ParseNight(const std::string& night, OutpostType& type, int& day,
                           std::string& error);
    // "win", "lose" or "none": how the night started last has ended so far.
    static std::string Outcome();
    // Sets "hour24", "clock", "power", "usage", "night", "areas" and "campaign" on a trace state
    // object.
    static void FillTrace(engine::Json& state);
    // The campaign's record: the night to continue with, replay or not, who came, was rescued or
    // died, and the endings reached; null without an archive.
    static engine::Json CampaignTrace();
    // The run-wide services a night needs, made here when the title flow has not made them.
    static void EnsureServices();
};
