#pragma once
// What a backend must do for the server. The server owns all bookkeeping; a backend only mirrors
// resources on its device and draws the packets it is handed.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/Color.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderId.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

struct ViewLight {
    LightType type = LightType::Point;
    glm::vec3 position{0}, direction{0, 0, 1};
    glm::vec3 color{1};  // already multiplied by intensity
    float range = 10;
    float cosOuter = 0.8f, cosInner = 0.9f;
};

struct ViewDraw {
    RenderId mesh = 0;
    const Material* material = nullptr;
    const PropertyBlock* overrides = nullptr;  // may be null
    glm::mat4 model{1};
    float viewDepth = 0;  // for back-to-front ordering of blended draws
    // Bit i set: the view's light i can reach this shape. The rest are left out of its shading.
    std::uint32_t lights = 0;
};

struct ParticleVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

struct ParticleBatch {
    BlendMode blend = BlendMode::Alpha;
    std::vector<ParticleVertex> vertices;  // quads as triangle lists, already facing the camera
};

struct ViewPacket {
    RenderId target = 0;  // render-target texture id; 0 is the main view shown on screen
    int width = 0, height = 0;
    int samples = 1;
    glm::mat4 view{1}, projection{1};
    glm::vec3 eye{0};
    float nearClip = 0.2f, farClip = 1000;
    Color clearColor = Color::black();
    glm::vec3 ambient{0.05f};
    Color fogColor = Color::black();
    float fogDensity = 0;  // 0 = global fog off
    int maxLights = 8;
    float time = 0;
    const Material* sky = nullptr;
    // Where the sky can show, as clip-space rectangles (x0, y0, x1, y1): the whole view, less what
    // the opaque boxes are sure to cover.
    std::vector<glm::vec4> skyRects;
    std::vector<ViewLight> lights;
    std::vector<ViewDraw> opaque, blended;
    std::vector<ParticleBatch> particles;
    std::vector<const Material*> screenPasses;  // in order; only on the main view
    // The fog volume, when it is the first screen pass, is shaded in as surfaces are drawn
    // instead: the same look without a full-screen pass. Intensity 0 is no fog.
    Color volumeFogColor = Color::black();
    float volumeFogIntensity = 0;
    float volumeFogDistance = 1;
};

// A full-screen copy of a render target's picture through a screen material (null: a plain copy),
// which sees the target's depth as well. Target 0 is the screen; a copy onto its own source goes
// through a scratch texture.
struct BlitPacket {
    RenderId source = 0, target = 0;
    const Material* material = nullptr;
    float nearClip = 0.2f, farClip = 1000;  // the source camera's, for reading its depth
    float time = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // rgba may be null: the texture starts transparent black.
    virtual void CreateTexture(RenderId id, int w, int h, const std::uint8_t* rgba) = 0;
    virtual void UpdateTexture(RenderId id, int x, int y, int w, int h,
                               const std::uint8_t* rgba) = 0;
    virtual void DestroyTexture(RenderId id) = 0;
    // A texture a camera draws into; afterwards it samples like any other texture id.
    virtual void CreateRenderTarget(RenderId id, int w, int h) = 0;
    virtual void CreateMesh(RenderId id, const MeshData& mesh) = 0;
    virtual void DestroyMesh(RenderId id) = 0;

    // False for a backend that shows nothing: the server then skips building views altogether.
    virtual bool DrawsViews() const { return true; }
    virtual void BeginFrame(int screenW, int screenH) = 0;
    virtual void DrawView(const ViewPacket& view) = 0;
    virtual void DrawOverlay(const DrawList2D& list, int screenW, int screenH) = 0;
    virtual void Blit(const BlitPacket& blit) = 0;
    // Blocks until the device has finished the frame (benchmarks, screenshots).
    virtual void Finish() {}
    // The finished frame as RGBA8, first row at the top; false when there are no pixels to read.
    virtual bool ReadFrame(int& w, int& h, std::vector<std::uint8_t>& rgba) = 0;
};

}  // namespace engine
