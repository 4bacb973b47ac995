#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One night played by one autopilot style on one seed, as the closing line of its trace tells it.
// Reading fails, with the reason, on a trace without an end line or an end line missing a figure
// (a game older than the tool).
class NightRun {
public:
    std::string style;
    std::string night;  // "Basic:1"
    std::uint64_t seed = 0;
    std::string outcome;  // "win", "lose" or "none"
    std::string death;    // how the player died; "" when he lived
    double power = 0;     // left in the store as the night ended
    double minutes = 0;   // game minutes since the night began
    std::vector<std::string> rescued;

    bool ReadEnd(const std::string& trace, std::string& error);
};
