#pragma once
// Headless backend: accepts every call and keeps nothing on a device, so the game runs without a GPU.
#include "engine/render/RenderBackend.h"

namespace engine {

class NullBackend : public RenderBackend {
public:
    void CreateTexture(RenderId, int, int, const std::uint8_t*) override {}
    void UpdateTexture(RenderId, int, int, int, int, const std::uint8_t*) override {}
    void DestroyTexture(RenderId) override {}
    void CreateRenderTarget(RenderId, int, int) override {}
    void CreateMesh(RenderId, const MeshData&) override {}
    void DestroyMesh(RenderId) override {}
    bool DrawsViews() const override { return false; }
    void BeginFrame(int, int) override {}
    void DrawView(const ViewPacket&) override {}
    void DrawOverlay(const DrawList2D&, int, int) override {}
    void Blit(const BlitPacket&) override {}
    bool ReadFrame(int&, int&, std::vector<std::uint8_t>&) override { return false; }
};

}  // namespace engine
