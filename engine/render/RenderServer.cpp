#include "engine/render/RenderServer.h"

#include <unordered_map>

#include "engine/render/RenderBackend.h"

namespace engine {

namespace {
RenderServer* g_current = nullptr;
}

struct RenderServer::Impl {
    std::unique_ptr<RenderBackend> backend;
    struct Texture { int w = 0, h = 0; };
    std::unordered_map<std::uint32_t, Texture> textures;
    std::uint32_t nextTexture = 1;
    DrawList2D overlay;
};

RenderServer::RenderServer(std::unique_ptr<RenderBackend> backend) : impl_(std::make_unique<Impl>()) {
    impl_->backend = std::move(backend);
    g_current = this;
}

RenderServer::~RenderServer() {
    if (g_current == this) g_current = nullptr;
}

RenderServer* RenderServer::Current() { return g_current; }

std::uint32_t RenderServer::CreateTexture(int w, int h, const std::uint8_t* rgba) {
    if (w <= 0 || h <= 0) return 0;
    std::uint32_t id = impl_->nextTexture++;
    impl_->textures[id] = {w, h};
    impl_->backend->CreateTexture(id, w, h, rgba);
    return id;
}

void RenderServer::UpdateTexture(std::uint32_t id, int x, int y, int w, int h, const std::uint8_t* rgba) {
    auto it = impl_->textures.find(id);
    if (it == impl_->textures.end() || !rgba) return;
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > it->second.w || y + h > it->second.h) return;
    impl_->backend->UpdateTexture(id, x, y, w, h, rgba);
}

void RenderServer::DestroyTexture(std::uint32_t id) {
    if (impl_->textures.erase(id)) impl_->backend->DestroyTexture(id);
}

void RenderServer::SubmitOverlay(const DrawList2D& list) { impl_->overlay = list; }

std::uint32_t RenderServer::CameraTexture(std::uint32_t) const { return 0; }

}  // namespace engine
