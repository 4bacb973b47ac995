#pragma once
// OpenGL 3.3 core backend (functions through libepoxy). Needs a current context when constructed
// and for its whole life.
#include <array>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawBatcher.h"
#include "engine/render/GLShaderSources.h"
#include "engine/render/OverlayBatcher.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class GLBackend : public RenderBackend {
public:
    // `fragmentInputs` caps the components of fragment inputs programs may use; 0 asks the context.
    explicit GLBackend(int fragmentInputs = 0);
    ~GLBackend() override;

    void CreateTexture(RenderId id, int w, int h, const std::uint8_t* rgba) override;
    void UpdateTexture(RenderId id, int x, int y, int w, int h, const std::uint8_t* rgba) override;
    void DestroyTexture(RenderId id) override;
    void CreateRenderTarget(RenderId id, int w, int h) override;
    void CreateMesh(RenderId id, const MeshData& mesh) override;
    void DestroyMesh(RenderId id) override;
    void BeginFrame(int screenW, int screenH) override;
    void DrawView(const ViewPacket& view) override;
    void DrawOverlay(const DrawList2D& list, int screenW, int screenH) override;
    void Blit(const BlitPacket& blit) override;
    bool ReadFrame(int& w, int& h, std::vector<std::uint8_t>& rgba) override;
    void Finish() override;

    // The samples a view asking for `wanted` draws with: the most the device offers (`offered`, any
    // order) that do not exceed it, else 1. A device that rounds a request up (a software rasteriser
    // offering only 4) would otherwise spend on a low setting what the high one costs.
    static int SampleCount(int wanted, const std::vector<int>& offered);

    // The first shader compile or link failure, for diagnostics; empty when all is well.
    const std::string& LastError() const { return error_; }

private:
    static constexpr int kMaxLights = 8;  // per shape
    struct Program {
        unsigned id = 0;
        std::unordered_map<std::string, int> uniforms;
        std::array<std::array<int, 4>, kMaxLights>
            lights{};  // position, direction, colour, cone of each light
        int Loc(const std::string& name) const;
    };
    struct Mesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int count = 0;
        bool closed = false;
    };
    struct Texture {
        unsigned tex = 0;
        int w = 0, h = 0;
    };
    // A colour texture with depth-stencil, plus an optional multisampled twin resolved into it.
    struct Target {
        unsigned fbo = 0, color = 0, depth = 0;
        unsigned msFbo = 0, msColor = 0, msDepth = 0;
        int w = 0, h = 0, samples = 1;
        bool depthPending = false;  // drawn multisampled; the depth texture not yet resolved
    };

    // Lit shaders come in one program per mix of lights, and every shader in one per set of features.
    const Program* GetProgram(const std::string& shader,
                              GLShaderSources::LightMix lights = GLShaderSources::kNoLights,
                              const std::string& features = {});
    const Program* PassProgram(const Material* screenMaterial);
    void BuildTarget(Target& t, int w, int h, bool depthTexture);
    void EnsureSamples(Target& t, int samples);
    // Resolves a multisampled view's depth into its texture, once, for whatever reads it next.
    void ResolveDepth(Target& t);
    void FreeTarget(Target& t);
    void FreeMesh(Mesh& m);
    unsigned TextureHandle(RenderId id) const;
    void ApplyMaterial(const Program& p, const Material& m, const PropertyBlock* overrides);
    // A view's scene in the order it is drawn: opaque, sky, blended, particles.
    struct SceneState;
    void DrawScene(const ViewPacket& v);
    void DrawOpaque(SceneState& st);
    void DrawSky(SceneState& st);
    void DrawBlended(SceneState& st);
    void DrawParticles(SceneState& st);
    void DrawItem(SceneState& st, const DrawBatch& b);
    void DrawMesh(SceneState& st, const DrawBatch& b, const Program* p);
    // The main view's screen passes and its copy onto the screen, once it has been drawn.
    struct PendingPasses {
        std::vector<const Material*> passes;
        int width = 0, height = 0;
        float nearClip = 0, farClip = 0, time = 0;
        bool waiting = false;
    };
    void RunScreenPasses();
    // One full-screen pass reading `color` (and `depth`, or white when there is none).
    void DrawPass(const Program& p, const Material* m, unsigned color, unsigned depth, int sw,
                  int sh, float nearClip, float farClip, float time);

    bool desktop_ = true;
    int fragmentInputs_ = 0;
    std::vector<int> sampleCounts_;  // offered for both colour and depth; asked once
    std::string error_;
    std::map<std::string, Program> programs_;
    std::unordered_map<RenderId, Mesh> meshes_;
    std::unordered_map<RenderId, Texture> textures_;
    std::unordered_map<RenderId, Target> targets_;
    Target main_;         // the scaled main view; its depth is a texture for the fog pass
    Target pingPong_;     // second colour buffer for chained screen passes
    Target blitScratch_;  // where a copy onto its own source lands first
    PendingPasses pending_;
    unsigned white_ = 0;
    unsigned emptyVao_ = 0;
    unsigned overlayVao_ = 0, overlayVbo_ = 0, overlayEbo_ = 0;
    unsigned particleVao_ = 0, particleVbo_ = 0;
    unsigned skyVao_ = 0, skyVbo_ = 0;
    std::vector<glm::vec2> skyCorners_;  // kept for its memory
    DrawBatcher batcher_;                // kept so its lists keep their memory from frame to frame
    OverlayBatcher overlayBatcher_;      // the same, for the UI's draws
    unsigned instanceVbo_ = 0;           // instances of the view's mesh draws, one upload per view
    int screenW_ = 0, screenH_ = 0;
};

}  // namespace engine
