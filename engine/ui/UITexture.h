#pragma once
// A texture the UI owns on the current render server. Headless runs have a null server that
// still hands out ids; with no server at all the id stays 0 and draws untextured.
#include <cstdint>

#include "engine/render/RenderId.h"

namespace engine::ui {

class UITexture {
public:
    UITexture() = default;
    ~UITexture();
    UITexture(const UITexture&) = delete;
    UITexture& operator=(const UITexture&) = delete;

    // The id on the current server, creating the texture from `rgba` when it has none yet (or was
    // made on a server that has since been replaced).
    RenderId Ensure(int w, int h, const std::uint8_t* rgba);
    // Re-sends rows [y0, y1) of a full-width RGBA page; false when there is no texture to update.
    bool UpdateRows(int w, int y0, int y1, const std::uint8_t* rgba);
    void Release();

private:
    std::uint64_t serial_ = 0;  // of the server the id was made on
    RenderId id_ = 0;
};

}  // namespace engine::ui
