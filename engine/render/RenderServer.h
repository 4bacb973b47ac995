#pragma once
// The rendering server: every GPU resource and drawable lives here behind plain ids, and one backend
// (OpenGL in the window, null when headless) turns a frame of them into pixels. Id 0 always means
// "none". Components on scene nodes only copy their state into these ids.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Service.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderBackend.h"

namespace engine {

struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
};

struct CameraDesc {
    Pose pose;
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.2f, farClip = 200;
    Color clearColor = Color::black();
    bool enabled = true;
    // 0 renders to the screen; otherwise the camera draws into its own texture of this size.
    int targetWidth = 0, targetHeight = 0;
    int antiAliasing = 0;  // 0 none, 1 low, 2 high
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    // Set together by views that work their own frustum out (a planar mirror); the pose then only
    // places the eye for lighting and fog.
    std::optional<glm::mat4> customProjection, customWorldToCamera;
};

struct LightDesc {
    LightType type = LightType::Point;
    Pose pose;  // spot and directional lights shine along the pose's forward (+z)
    Color color = Color::white();
    float intensity = 1;
    float range = 10;
    float spotAngle = 45;  // full cone, degrees
    bool enabled = true;
    RenderId followCamera = 0;  // a flashlight: takes the camera's pose every frame
};

struct RendererDesc {
    RenderId mesh = 0;
    RenderId material = 0;
    Pose pose;
    bool visible = true;
    std::uint32_t layer = 1;  // bit tested against a camera's culling mask
    PropertyBlock overrides;  // per-renderer values over the shared material
};

struct FrameStats {
    int views = 0;
    int draws = 0;      // mesh draws sent, after dropping what lies outside each view
    int triangles = 0;  // of those draws, with small shapes at their coarser detail
    int particles = 0;
};

// The runner builds it with its backend; code reaches it by Current(), null when none runs.
class RenderServer : public Service<RenderServer> {
public:
    explicit RenderServer(std::unique_ptr<RenderBackend> backend);
    ~RenderServer();

    // Textures: tightly packed RGBA8, first row at the top. Id 0 is never handed out (it means white).
    RenderId CreateTexture(int w, int h, const std::uint8_t* rgba);
    void UpdateTexture(RenderId id, int x, int y, int w, int h, const std::uint8_t* rgba);
    void DestroyTexture(RenderId id);

    // Screen-space triangles drawn after the 3D view of the frame in which they were submitted.
    void SubmitOverlay(const DrawList2D& list);

    // The texture id under which a camera's render target can be drawn in the overlay; 0 when the
    // camera renders to the screen or does not exist.
    RenderId CameraTexture(RenderId camera) const;

    // Meshes. Returns 0 (and says why in `error` when given) for a malformed mesh.
    RenderId CreateMesh(const MeshData& mesh, std::string* error = nullptr);
    void DestroyMesh(RenderId id);
    // The procedural primitives are made once and shared.
    enum class Primitive { Box, Cylinder, Capsule, Sphere, Quad };
    RenderId PrimitiveMesh(Primitive p);

    // Materials are shared: changing one changes every renderer that uses it.
    RenderId CreateMaterial(const std::string& shader);
    Material* GetMaterial(RenderId id);
    void DestroyMaterial(RenderId id);
    // Materials known by name ("Wall", "Monitor"): the first call creates it with `shader`, later
    // calls return the same one whatever shader they name. 0 for an unknown shader.
    RenderId NamedMaterial(const std::string& name, const std::string& shader = "Standard");
    RenderId FindMaterial(const std::string& name) const;
    // A mesh from a data file ({"positions": ...}) by resource path, loaded once; 0 with the reason
    // in `error` when the file is missing or malformed.
    RenderId LoadMesh(const std::string& path, std::string& error);

    RenderId CreateRenderer(const RendererDesc& desc);
    RendererDesc* GetRenderer(RenderId id);
    void DestroyRenderer(RenderId id);

    RenderId CreateLight(const LightDesc& desc);
    LightDesc* GetLight(RenderId id);
    void DestroyLight(RenderId id);
    void SetAmbient(Color c) { ambient_ = c; }

    RenderId CreateCamera(const CameraDesc& desc);
    CameraDesc* GetCamera(RenderId id);
    void DestroyCamera(RenderId id);
    void SetMainCamera(RenderId id) { mainCamera_ = id; }
    RenderId MainCamera() const { return mainCamera_; }
    // Draws a texture camera into its texture in the next frame, in time for that frame's overlay
    // (and before the main view when a surface in it shows the picture).
    void RequestRender(RenderId camera);
    // Called with the camera's id after each camera has drawn its picture; returns an id for removal.
    RenderId AddCameraRenderedListener(std::function<void(RenderId camera)> fn);
    void RemoveCameraRenderedListener(RenderId id);
    // Copies a camera's picture (with its depth) through a screen material (0: plain copy) into
    // another camera's texture or onto itself at once, or onto the screen (target 0) after the main
    // view, under the overlay. False for an unknown camera or a material that is not a screen one.
    bool Blit(RenderId sourceCamera, RenderId targetCamera, RenderId material);

    RenderId CreateParticles(ParticleKind kind);
    ParticleEmitter* GetParticles(RenderId id);
    void DestroyParticles(RenderId id);

    // Skybox: a material of the "Skybox" shader, or 0 to clear to the camera colour.
    void SetSkybox(RenderId material) { skybox_ = material; }
    void SetGlobalFog(bool enabled, Color color, float density);

    // Full-screen passes over the main view, run in ascending order. A pass without a valid screen
    // material leaves the picture untouched.
    RenderId AddScreenPass(RenderId material, int order);
    void SetScreenPassEnabled(RenderId pass, bool enabled);
    // The material of a named pass ("Blur", "Monitor"), creating material and pass on first use, so
    // every part of the game that writes a pass's properties reaches the same one. 0 for an unknown
    // or non-screen shader.
    RenderId ScreenPassMaterial(const std::string& name, const std::string& shader, int order);

    // The main view is drawn at screen size x scale (0.25 to 2) and stretched to the screen.
    void SetRenderScale(float scale);
    float RenderScale() const { return renderScale_; }
    // Shader detail ceiling: below 300 fewer lights are shaded per pixel.
    void SetShaderLod(int lod) { shaderLod_ = lod; }
    int ShaderLod() const { return shaderLod_; }
    // Quality 0-5 sets render scale and shader detail together; out-of-range levels are clamped.
    void SetQualityLevel(int level);

    // The size the scene hook renders the main view at (the window's drawable size).
    void SetScreenSize(int w, int h);
    int ScreenWidth() const { return screenW_; }
    int ScreenHeight() const { return screenH_; }

    // Advances particles (and the shader clock) by dt seconds of game time.
    void Update(float dt);
    // Draws requested texture cameras, the main view with its passes, then the overlay.
    void RenderFrame(int screenW, int screenH);
    const FrameStats& LastFrame() const { return stats_; }
    // Waits for the device to finish drawing (timing, capture); nothing headless.
    void Finish();
    // False headless: nothing is drawn, so scene components need not copy their poses.
    bool DrawsViews() const;

    // Pixels of a world point as the camera sees it: x right, y up from the bottom-left of the screen
    // (or the camera's texture), z the depth in front of the camera. False for an unknown camera.
    bool WorldToScreen(RenderId camera, Vector3 world, Vector3& screen) const;
    // The matrices a camera draws with (identity for an unknown camera).
    glm::mat4 ProjectionMatrix(RenderId camera) const;
    glm::mat4 WorldToCameraMatrix(RenderId camera) const;

    // The last frame as RGBA8 rows from the top; false headless.
    bool ReadFrame(int& w, int& h, std::vector<std::uint8_t>& rgba);
    // Writes the last frame as a PNG; false with the reason in `error`.
    bool SaveScreenshot(const std::string& path, std::string& error);

private:
    // The steps of a frame, in the order they run.
    RenderId MainCameraOnScreen() const;
    ViewPacket BuildView(RenderId camera, bool main);
    void ViewSetup(RenderId camera, bool main, ViewPacket& v);
    void AddLights(ViewPacket& v);
    void AddRenderers(const CameraDesc& c, ViewPacket& v);
    void AddParticles(const CameraDesc& c, ViewPacket& v);
    void AddScreenPasses(ViewPacket& v);
    bool ShowsCameraPicture(const ViewPacket& mainView) const;
    void DrawMainView(const ViewPacket& mainView, RenderId onScreen);
    void DrawCameraPictures();
    void CameraRendered(RenderId camera);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderId mainCamera_ = 0;
    RenderId skybox_ = 0;
    Color ambient_{0.04f, 0.04f, 0.05f, 1};
    bool fogEnabled_ = false;
    Color fogColor_ = Color::black();
    float fogDensity_ = 0;
    float renderScale_ = 1;
    int shaderLod_ = 300;
    int screenW_ = 1280, screenH_ = 720;
    FrameStats stats_;
};

}  // namespace engine
