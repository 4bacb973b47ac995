#pragma once
// A human figure built from shapes, with a look of its own for every identifier (colours, height,
// build, hair, skirt or trousers, an accessory) and named joints that FigurePose bends. The
// roster's students have authored styles; any other identifier gets a stable made-up one. A halo
// floats above the head with a material of its own so each figure's glow can be set apart. The
// normal look (the other game type) has plain eyes and a warmer face instead of the glowing sockets.
#include <cstdint>
#include <string>

#include "engine/math/Color.h"

namespace engine {
class Node;
}  // namespace engine

class FigureLook {
public:
    enum class Accessory { None, Glasses, Ribbon, Headband, Cap, Headphones, Apron, Horns };
    struct Style {
        float height = 1;  // scale of the whole figure
        float build = 1;   // width of shoulders and hips
        int hair = 0;      // 0 short, 1 long, 2 bun, 3 twin tails
        bool skirt = true;
        engine::Color uniform, accent, hair_colour, skin, eyes;
        Accessory accessory = Accessory::None;
    };
    // The same identifier always gives the same style.
    static Style StyleFor(const std::string& identifier);
    // Builds the figure under a new child "Figure" of `parent`, feet at the parent's origin, facing
    // +z. A child "Halo" the parent already has becomes the figure's halo, so references to it hold.
    static engine::Node* Build(engine::Node* parent, const std::string& identifier,
                               bool normal = false);
    // The halo material's name for an identifier (its "_Scale" shows the figure's calm).
    static std::string HaloMaterial(const std::string& identifier);
    // Where the face is in the figure's local space, for framing close-ups.
    static constexpr float kFaceHeight = 1.52f;
};
