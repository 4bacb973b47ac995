/*
 * Starts a program as a child process, waits for it and turns a failed exit into a message; Words
 * cuts a chain into arguments at white space, with no quoting.
 */
#include "tools/audiomake/Program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

bool Program::Run(const std::vector<std::string>& argv, std::string& error) {
    if (argv.empty()) {
        error = "no program given";
        return false;
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // execvp finds the end of the list by this null.
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        error = "cannot start " + argv[0];
        return false;
    }
    if (pid == 0) {
        execvp(args[0], args.data());
        // Reached only when execvp fails. _exit skips the exit handlers and the stdio flush
        // inherited from the parent.
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // A child killed by a signal has no exit status and is reported as -1.
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        error =
            argv[0] +
            (code == 127
                 ? std::string(
                       " is not installed (the media tools need sox, espeak-ng, fluidsynth and fluid-soundfont-gm)")
                 : " failed with status " + std::to_string(code));
        return false;
    }
    return true;
}

std::vector<std::string> Program::Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}
