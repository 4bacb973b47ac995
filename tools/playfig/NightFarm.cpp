/*
 * Runs a list of commands as child processes, a limited number at a time, and returns their exit
 * codes in job order. Run starts children through Spawn, which sends their output to the job's
 * log, then waits for one to finish and translates its status with ExitCode before filling the
 * free slot.
 */
#include "tools/playfig/NightFarm.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>

extern char** environ;

int NightFarm::Spawn(const Job& job) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, job.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Standard error joins the log only because descriptor 1 already points there, so these two
    // actions must keep their order.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    std::vector<char*> argv;
    for (const std::string& a : job.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // The game is named by path, never looked up on PATH.
    const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return rc == 0 ? pid : -1;
}

int NightFarm::ExitCode(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child killed by signal 9 reports 137, as in a shell.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 127;
}

std::vector<int> NightFarm::Run(const std::vector<Job>& jobs, int parallel) {
    parallel = std::clamp(parallel, 1, kMaxParallel);
    // A job that cannot be started keeps 127 and takes no slot.
    std::vector<int> codes(jobs.size(), 127);
    std::map<pid_t, size_t> running;
    size_t next = 0;
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && static_cast<int>(running.size()) < parallel) {
            const int pid = Spawn(jobs[next]);
            if (pid > 0) running[pid] = next;
            ++next;
        }
        if (running.empty()) continue;
        int status = 0;
        const pid_t done = waitpid(-1, &status, 0);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) break;
        if (auto it = running.find(done); it != running.end()) {
            codes[it->second] = ExitCode(status);
            running.erase(it);
        }
    }
    return codes;
}
