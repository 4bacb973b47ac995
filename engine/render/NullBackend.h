#pragma once
// Headless backend: accepts every call and keeps nothing on a device, so the game runs without a GPU.
#include "engine/render/RenderBackend.h"

namespace engine {

class NullBackend : public RenderBackend {
public:
    void CreateTexture(std::uint32_t, int, int, const std::uint8_t*) override {}
    void UpdateTexture(std::uint32_t, int, int, int, int, const std::uint8_t*) override {}
    void DestroyTexture(std::uint32_t) override {}
    void DrawOverlay(const DrawList2D&, int, int) override {}
};

}  // namespace engine
