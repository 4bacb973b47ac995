#pragma once
// Renders every student's icons from her figure: the custom-night portrait (head and shoulders,
// 128 x 128) and the radar halo seen from above (64 x 64, transparent around the ring). Both
// game types' templates are read, so the normal twin gets the normal look. Needs a current
// RenderServer drawing into a window of kShot x kShot; a missing or broken template is an error
// that names it, and no picture is written for it.
#include <string>
#include <vector>

class IconMaker {
public:
    struct Entry {
        std::string templatePath;
        std::string look;  // the figure's identifier
        bool normal = false;
        std::string customIcon, haloIcon;  // sprite paths under "Image/"
    };
    static constexpr int kShot = 256;
    static constexpr int kCustomSize = 128;
    static constexpr int kHaloSize = 64;

    // Every template of the student folders, or false with the first problem in `error`.
    static bool Roster(std::vector<Entry>& out, std::string& error);
    // Draws both icons of one entry and writes them under dataDir/Image.
    static bool Make(const Entry& entry, const std::string& dataDir, std::string& error);
    // Shrinks a square RGBA picture by a whole factor, averaging each block.
    static std::vector<unsigned char> Shrink(const std::vector<unsigned char>& rgba, int size,
                                             int factor);
};
