#pragma once
// The rendering server: every GPU resource and drawable lives here behind plain ids, and one backend
// (OpenGL in the window, null when headless) turns a frame of them into pixels.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/DrawList2D.h"

namespace engine {

class RenderBackend;

class RenderServer {
public:
    explicit RenderServer(std::unique_ptr<RenderBackend> backend);
    ~RenderServer();
    RenderServer(const RenderServer&) = delete;
    RenderServer& operator=(const RenderServer&) = delete;

    // The server the running game draws with (the last one constructed and still alive).
    static RenderServer* Current();

    // Textures: tightly packed RGBA8, first row at the top. Id 0 is never handed out (it means white).
    std::uint32_t CreateTexture(int w, int h, const std::uint8_t* rgba);
    void UpdateTexture(std::uint32_t id, int x, int y, int w, int h, const std::uint8_t* rgba);
    void DestroyTexture(std::uint32_t id);

    // Screen-space triangles drawn after the 3D view of the frame in which they were submitted.
    void SubmitOverlay(const DrawList2D& list);

    // The texture id under which a camera's render target can be drawn in the overlay; 0 when the
    // camera renders to the screen or does not exist.
    std::uint32_t CameraTexture(std::uint32_t camera) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
