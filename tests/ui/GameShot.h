#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "stb/stb_image.h"

// A frame drawn by the game itself under Xvfb, as RGBA rows from the top.
struct Shot {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    // Share of pixels in a box (fractions of the screen, y down) that pass a test.
    template <class Pass>
    double Share(float x0, float y0, float x1, float y1, Pass pass) const {
        int hits = 0, all = 0;
        for (int y = int(y0 * h); y < int(y1 * h); ++y)
            for (int x = int(x0 * w); x < int(x1 * w); ++x, ++all) {
                const unsigned char* p = &px[(y * w + x) * 4];
                hits += pass(p[0], p[1], p[2]);
            }
        return all ? double(hits) / all : 0.0;
    }
};

// `archive`, when given, is the save the run starts from (its settings: input mode, quality).
inline bool TakeShot(const std::string& flags, Shot& shot, const std::string& archive = "") {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("wendry_shot_" + std::to_string(::getpid()) + ".png");
    // Its own save folder: a test never touches a player's save.
    const std::filesystem::path save =
        std::filesystem::temp_directory_path() / ("wendry_shot_save_" + std::to_string(::getpid()));
    if (!archive.empty()) {
        std::filesystem::create_directories(save);
        std::ofstream(save / "Wendry2Archives.json") << archive;
    }
    const std::string cmd = std::string(WENDRY_GAME_BINARY) + " --seed 1 --data-dir " +
                            save.string() + " " + flags + " --screenshot " + file.string() +
                            " > /dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return false;
    int n = 0;
    unsigned char* px = stbi_load(file.string().c_str(), &shot.w, &shot.h, &n, 4);
    if (!px) return false;
    shot.px.assign(px, px + shot.w * shot.h * 4);
    stbi_image_free(px);
    std::filesystem::remove(file);
    std::filesystem::remove_all(save);
    return true;
}
