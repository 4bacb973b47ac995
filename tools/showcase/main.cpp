// showcase FILE.png [SECONDS]: draws the showcase room in a hidden window and saves the frame.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Display.h"
#include "engine/render/GLBackend.h"
#include "engine/render/RenderServer.h"
#include "tools/showcase/Showcase.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: showcase FILE.png [SECONDS]\n");
        return 2;
    }
    const float seconds = argc == 3 ? std::strtof(argv[2], nullptr) : 1.0f;
    engine::Display display;
    engine::DisplayOptions options;
    options.hidden = true;
    std::string error;
    if (!display.Open(options, error)) {
        std::fprintf(stderr, "showcase: no window: %s\n", error.c_str());
        return 3;
    }
    engine::RenderServer render(std::make_unique<engine::GLBackend>());
    render.SetScreenSize(display.Width(), display.Height());
    engine::Resources::SetRoot(WENDRY_SOURCE_DATA_DIR);
    Showcase::Build();
    // A fixed 60 fps, so the picture is the same on every machine.
    for (float t = 0; t < seconds; t += 1.0f / 60) engine::Runtime::Step(1.0f / 60);
    int rc = 0;
    if (!render.SaveScreenshot(argv[1], error)) {
        std::fprintf(stderr, "showcase: %s\n", error.c_str());
        rc = 1;
    }
    engine::Runtime::Get().Reset();
    return rc;
}
