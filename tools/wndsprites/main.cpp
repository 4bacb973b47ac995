#include <cstdio>

#include "tools/wndsprites/WndSprites.h"

// wndsprites [DATA_DIR]: remakes the windows' sprites under DATA_DIR/UI/Wnd.
int main(int argc, char** argv) {
    std::string error;
    const std::string dir = argc > 1 ? argv[1] : WENDRY_SOURCE_DATA_DIR;
    if (!WndSprites::WriteAll(dir, error)) {
        std::fprintf(stderr, "wndsprites: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
