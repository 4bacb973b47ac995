// icons [DATA_DIR]: renders every student's custom-night and radar icons into DATA_DIR/Image
// (the source data folder by default). Run it whenever a look or the roster changes.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Display.h"
#include "engine/render/GLBackend.h"
#include "engine/render/RenderServer.h"
#include "tools/icons/IconMaker.h"

// Exit codes are 2 for too many arguments, 3 when the hidden window cannot open, 1 when the roster
// cannot be read or an icon could not be made, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: icons [DATA_DIR]\n");
        return 2;
    }
    const std::string dataDir = argc == 2 ? argv[1] : WENDRY_SOURCE_DATA_DIR;
    engine::Display display;
    engine::DisplayOptions options;
    options.hidden = true;
    options.width = options.height = IconMaker::kShot;
    std::string error;
    if (!display.Open(options, error)) {
        std::fprintf(stderr, "icons: no window: %s\n", error.c_str());
        return 3;
    }
    engine::RenderServer render(std::make_unique<engine::GLBackend>());
    // Takes the size from the opened window rather than from the options asked for.
    render.SetScreenSize(display.Width(), display.Height());
    engine::Resources::SetRoot(dataDir);
    std::vector<IconMaker::Entry> roster;
    if (!IconMaker::Roster(roster, error)) {
        std::fprintf(stderr, "icons: %s\n", error.c_str());
        return 1;
    }
    int rc = 0;
    // One student's failure is printed and remembered in rc, and the loop goes on, so a single run
    // reports all the broken templates.
    for (const IconMaker::Entry& e : roster)
        if (!IconMaker::Make(e, dataDir, error)) {
            std::fprintf(stderr, "icons: %s: %s\n", e.templatePath.c_str(), error.c_str());
            rc = 1;
        }
    std::printf("icons: %zu students\n", roster.size());
    // Runs while the render server and the window still exist; both are locals, destroyed on
    // return.
    engine::Runtime::Get().Reset();
    return rc;
}
