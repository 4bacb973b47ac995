#pragma once
// What a backend must do for the server. The server owns all bookkeeping; a backend only mirrors
// resources on its device and draws the packets it is handed.
#include <cstdint>
#include <vector>

#include "engine/render/DrawList2D.h"

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // rgba may be null: the texture starts transparent black.
    virtual void CreateTexture(std::uint32_t id, int w, int h, const std::uint8_t* rgba) = 0;
    virtual void UpdateTexture(std::uint32_t id, int x, int y, int w, int h, const std::uint8_t* rgba) = 0;
    virtual void DestroyTexture(std::uint32_t id) = 0;
    virtual void DrawOverlay(const DrawList2D& list, int screenW, int screenH) = 0;
};

}  // namespace engine
