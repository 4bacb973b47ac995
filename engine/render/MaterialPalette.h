#pragma once
// The named materials every look shares, read from one data file:
//   {"materials": {"Tile": {"shader": "Standard", "color": [r, g, b, a],
//                           "pattern": 1, "patternScale": 0.3, "patternDepth": 0.35}, ...}}
// A named material the palette knows takes its shader, colour and seams from here, whoever
// creates it first. A malformed file, an unknown key or a shader no backend has is an error that
// names the file.
#include <map>
#include <string>

#include "engine/math/Color.h"

namespace engine {

class MaterialPalette {
public:
    struct Entry {
        std::string shader = "Standard";
        Color color = Color::white();
        int pattern = 0;  // world-space seams: 0 none, 1 tiles, 2 boards
        float patternScale = 0.5f, patternDepth = 0.3f;
    };

    // Replaces the entries with the file's; on error the palette is left as it was.
    bool Load(const std::string& file, std::string& error);
    const Entry* Find(const std::string& name) const;
    bool empty() const { return entries_.empty(); }

    // The palette of the data folder (Resources' root, "Materials.json"), read when the root
    // changes; empty when the folder has none.
    static const MaterialPalette& Authored();

private:
    std::map<std::string, Entry> entries_;
};

}  // namespace engine
