#pragma once
#include <string>
#include <vector>

// Runs commands as child processes, at most `parallel` at a time, and waits for them all. Each
// child's stdout and stderr go to its own log file. A command that cannot start counts as exit
// 127, one ended by a signal as 128 plus the signal.
class NightFarm {
public:
    struct Job {
        std::vector<std::string> argv;
        std::string log;
    };
    static constexpr int kMaxParallel = 8;

    // Exit codes in the order of the jobs; `parallel` is held to 1..kMaxParallel.
    static std::vector<int> Run(const std::vector<Job>& jobs, int parallel);

private:
    static int Spawn(const Job& job);
    static int ExitCode(int status);
};
