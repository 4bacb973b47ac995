#pragma once
#include <string>
#include <vector>

// Runs one media program (sox, espeak-ng, fluidsynth) with its arguments passed straight to exec,
// never through a shell, so a clip name or a line of text cannot change the command.
// Returns false with a message naming the program and its exit status when it fails.
class Program {
public:
    static bool Run(const std::vector<std::string>& argv, std::string& error);
    // Splits a recipe's space-separated effect chain into arguments.
    static std::vector<std::string> Words(const std::string& text);
};
