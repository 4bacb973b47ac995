#pragma once
// Screen-space triangles the UI hands to the renderer each frame. Pixels, origin at the top-left
// of the window; the renderer draws them after the 3D view in command order.
#include <cstdint>
#include <vector>

#include "engine/render/RenderId.h"

namespace engine {

struct Vertex2D {
    float x = 0, y = 0;  // pixels
    float u = 0, v = 0;  // texture coordinates, (0,0) = first texel row
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

struct DrawCommand2D {
    RenderId texture = 0;  // 0 draws untextured (white)
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool clip = false;  // scissor to the rectangle below
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};

struct DrawList2D {
    std::vector<Vertex2D> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCommand2D> commands;
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

}  // namespace engine
