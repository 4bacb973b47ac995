#include "engine/ui/UITexture.h"

#include <cstddef>

#include "engine/render/RenderServer.h"

namespace engine::ui {

UITexture::~UITexture() { Release(); }

std::uint32_t UITexture::Ensure(int w, int h, const std::uint8_t* rgba) {
    RenderServer* current = RenderServer::Current();
    if (current != server_) {
        // The old server is gone (or not current): its ids mean nothing to the new one.
        Release();
        server_ = current;
    }
    if (server_ && id_ == 0) id_ = server_->CreateTexture(w, h, rgba);
    return id_;
}

bool UITexture::UpdateRows(int w, int y0, int y1, const std::uint8_t* rgba) {
    if (!server_ || id_ == 0 || server_ != RenderServer::Current() || y1 <= y0) return false;
    server_->UpdateTexture(id_, 0, y0, w, y1 - y0, rgba + std::size_t(y0) * w * 4);
    return true;
}

void UITexture::Release() {
    if (server_ && id_ != 0 && server_ == RenderServer::Current()) server_->DestroyTexture(id_);
    server_ = nullptr;
    id_ = 0;
}

}  // namespace engine::ui
