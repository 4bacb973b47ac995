#pragma once
// Headless backend: accepts every call and keeps nothing on a device, so the game runs without a GPU.
#include "engine/render/RenderBackend.h"

namespace engine {

class NullBackend : public RenderBackend {
public:
    void CreateTexture(std::uint32_t, int, int, const std::uint8_t*) override {}
    void UpdateTexture(std::uint32_t, int, int, int, int, const std::uint8_t*) override {}
    void DestroyTexture(std::uint32_t) override {}
    void CreateRenderTarget(std::uint32_t, int, int) override {}
    void CreateMesh(std::uint32_t, const MeshData&) override {}
    void DestroyMesh(std::uint32_t) override {}
    bool DrawsViews() const override { return false; }
    void BeginFrame(int, int) override {}
    void DrawView(const ViewPacket&) override {}
    void DrawOverlay(const DrawList2D&, int, int) override {}
    void Blit(const BlitPacket&) override {}
    bool ReadFrame(int&, int&, std::vector<std::uint8_t>&) override { return false; }
};

}  // namespace engine
