/*
 * Parses the command line and hands it to the headless or the windowed runner, whose result
 * becomes the exit code. Bad arguments, or a headless run asked for the UI demo or a screenshot,
 * exit with 2 before either starts.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/WindowedRunner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine cl;
    std::string error;
    if (!cl.Parse(args, error)) {
        std::fprintf(stderr, "wendry2: %s\n%s", error.c_str(), CommandLine::Usage());
        return 2;
    }
    if (cl.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (cl.headless) {
        if (cl.uiDemo || !cl.screenshotFile.empty()) {
            std::fprintf(stderr,
                         "wendry2: --ui-demo and --screenshot need a window; drop --headless\n");
            return 2;
        }
        return HeadlessRunner::Run(cl);
    }
    return WindowedRunner::Run(cl);
}
