/*
 * Keeps a texture id together with the serial of the server that made it, and checks that serial
 * before using the id, so it is not passed to a different server.
 */
#include "engine/ui/UITexture.h"

#include <cstddef>

#include "engine/render/RenderServer.h"

namespace engine::ui {

UITexture::~UITexture() { Release(); }

RenderId UITexture::Ensure(int w, int h, const std::uint8_t* rgba) {
    RenderServer* current = RenderServer::Current();
    if (!RenderServer::CurrentIf(serial_)) {
        // The old server is gone (or not current): its ids mean nothing to the new one.
        Release();
        serial_ = current ? current->serial() : 0;
    }
    // An existing texture is kept as it is: new pixels go through UpdateRows, and a new size needs
    // Release first.
    if (current && id_ == 0) id_ = current->CreateTexture(w, h, rgba);
    return id_;
}

bool UITexture::UpdateRows(int w, int y0, int y1, const std::uint8_t* rgba) {
    RenderServer* owner = RenderServer::CurrentIf(serial_);
    if (!owner || id_ == 0 || y1 <= y0) return false;
    // With w 256 and y0 2, the source starts 2 * 256 * 4 = 2048 bytes in.
    owner->UpdateTexture(id_, 0, y0, w, y1 - y0, rgba + std::size_t(y0) * w * 4);
    return true;
}

void UITexture::Release() {
    if (RenderServer* owner = RenderServer::CurrentIf(serial_); owner && id_ != 0)
        owner->DestroyTexture(id_);
    serial_ = 0;
    id_ = 0;
}

}  // namespace engine::ui
