#include "engine/render/RenderServer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_map>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Resources.h"
#include "engine/render/MaterialPalette.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SkyCoverage.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

namespace {

glm::mat4 ToMatrix(const Pose& p, bool withScale = true) {
    glm::mat4 m = glm::translate(glm::mat4(1), glm::vec3(p.position.x, p.position.y, p.position.z));
    m *= glm::mat4_cast(glm::quat(p.rotation.w, p.rotation.x, p.rotation.y, p.rotation.z));
    if (withScale) m = glm::scale(m, glm::vec3(p.scale.x, p.scale.y, p.scale.z));
    return m;
}

glm::mat4 ViewMatrix(const CameraDesc& c) {
    if (c.customProjection && c.customWorldToCamera) return *c.customWorldToCamera;
    return glm::inverse(ToMatrix(c.pose, false));
}

glm::vec3 Forward(const Pose& p) {
    Vector3 f = p.rotation * Vector3::forward();
    return {f.x, f.y, f.z};
}

bool HasTarget(const CameraDesc& c) { return c.targetWidth > 0 && c.targetHeight > 0; }

// A screen pass whose settings cannot change a pixel is skipped: no target, no draw.
bool LeavesPictureUntouched(const Material& m) {
    const ShaderInfo& shader = *m.Shader();
    if (!shader.strength.empty()) return m.GetFloat(shader.strength) <= 0;
    if (shader.alwaysChanges) return false;
    // Passes whose defaults are the identity: untouched while every property still has its default.
    for (const ShaderProperty& p : m.Shader()->properties) {
        const PropertyValue* v = m.Values().Find(p.name);
        // By value, so an int flag written as a float still counts as its default.
        if (!v || v->texture != p.value.texture || v->v[0] != p.value.v[0] ||
            v->v[1] != p.value.v[1] || v->v[2] != p.value.v[2] || v->v[3] != p.value.v[3])
            return false;
    }
    return true;
}

// Objects of one kind by id; ordered so draw order stays stable from frame to frame.
template <class T>
struct IdTable {
    std::map<std::uint32_t, T> items;
    std::uint32_t next = 1;
    std::uint32_t Add(T value) {
        std::uint32_t id = next++;
        items.emplace(id, std::move(value));
        return id;
    }
    T* Get(RenderId id) {
        auto it = items.find(id);
        return it == items.end() ? nullptr : &it->second;
    }
};

}  // namespace

// Girths on screen, in pixels, under which round shapes swap to their coarse, tiny and micro versions.
constexpr std::array<float, 3> kSmaller = {20, 6, 2.5f};
// Only boxes whose bounding sphere reaches this share of the view's height from their centre
// are counted on to hide the sky: walls, floors and ceilings. Working through every piece of
// furniture in front of them would cost the main thread more than it saves the rasteriser.
constexpr float kSkyHiderReach = 0.25f;

struct RenderServer::Impl {
    std::unique_ptr<RenderBackend> backend;

    struct Texture {
        int w = 0, h = 0;
        bool target = false;
    };
    std::unordered_map<std::uint32_t, Texture> textures;
    std::uint32_t nextTexture = 1;

    struct MeshRecord {
        int triangles = 0;
        glm::vec3 centre{0};  // bounding sphere in the mesh's own space
        float radius = 0;
        float girth =
            0;  // how far the mesh reaches from its y axis, the axis round shapes are turned about
        // Cheaper stand-ins for round shapes drawn small, each under the girth on screen of kSmaller.
        std::array<std::uint32_t, 3> smaller{};
        // A box's faces toward each eighth of space around it (bit 0 +x, bit 1 +y, bit 2 +z): an
        // eye outside sees at most those three, and the rasteriser need not set up the hidden ones.
        std::array<std::uint32_t, 8> toward{};
    };
    std::unordered_map<std::uint32_t, MeshRecord> meshes;
    std::uint32_t nextMesh = 1;
    std::map<Primitive, std::uint32_t> primitives;

    std::unordered_map<std::uint32_t, std::unique_ptr<Material>> materials;
    std::uint32_t nextMaterial = 1;
    std::map<std::string, std::uint32_t> namedMaterials;
    std::map<std::string, std::uint32_t> loadedMeshes;

    IdTable<RendererDesc> renderers;
    IdTable<LightDesc> lights;

    struct CameraState {
        CameraDesc desc;
        std::uint32_t texture =
            0;  // reserved at creation, allocated on the device when first drawn
        int texW = 0, texH = 0;
        bool requested = false;
    };
    std::map<std::uint32_t, CameraState> cameras;
    std::uint32_t nextCamera = 1;

    std::map<std::uint32_t, std::unique_ptr<ParticleEmitter>> particles;
    std::uint32_t nextParticles = 1;

    struct ScreenPass {
        std::uint32_t material = 0;
        int order = 0;
        bool enabled = true;
    };
    std::map<std::uint32_t, ScreenPass> passes;
    std::uint32_t nextPass = 1;

    std::map<std::uint32_t, std::function<void(std::uint32_t)>> renderedListeners;
    std::uint32_t nextListener = 1;
    // Screen copies wait for the main view, which would cover them; materials are looked up then.
    struct ScreenBlit {
        BlitPacket packet;
        std::uint32_t material = 0;
    };
    std::vector<ScreenBlit> screenBlits;

    DrawList2D overlay;
    SkyCoverage skyCover;
    float time = 0;
    int screenW = 1280, screenH = 720;

    glm::mat4 Projection(const CameraDesc& c, int w, int h) const {
        if (c.customProjection && c.customWorldToCamera) return *c.customProjection;
        float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
        return glm::perspectiveLH_NO(glm::radians(c.fieldOfView), aspect, c.nearClip, c.farClip);
    }

    void ViewSize(const CameraState& cam, int& w, int& h) const {
        if (cam.desc.targetWidth > 0 && cam.desc.targetHeight > 0) {
            w = cam.desc.targetWidth;
            h = cam.desc.targetHeight;
        } else {
            w = screenW;
            h = screenH;
        }
    }
};

RenderServer::RenderServer(std::unique_ptr<RenderBackend> backend)
    : impl_(std::make_unique<Impl>()) {
    impl_->backend = std::move(backend);
    // Every frame of the loop draws, scene components or not, so a screen is never left stale.
    SceneRenderer::EnsureHook();
}

RenderServer::~RenderServer() = default;

// ---- textures and overlay

RenderId RenderServer::CreateTexture(int w, int h, const std::uint8_t* rgba) {
    if (w <= 0 || h <= 0) return 0;
    std::uint32_t id = impl_->nextTexture++;
    impl_->textures[id] = {w, h, false};
    impl_->backend->CreateTexture(id, w, h, rgba);
    return id;
}

void RenderServer::UpdateTexture(RenderId id, int x, int y, int w, int h,
                                 const std::uint8_t* rgba) {
    auto it = impl_->textures.find(id);
    if (it == impl_->textures.end() || it->second.target || !rgba) return;
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > it->second.w || y + h > it->second.h) return;
    impl_->backend->UpdateTexture(id, x, y, w, h, rgba);
}

void RenderServer::DestroyTexture(RenderId id) {
    auto it = impl_->textures.find(id);
    if (it == impl_->textures.end() || it->second.target)
        return;  // camera targets go with their camera
    impl_->textures.erase(it);
    impl_->backend->DestroyTexture(id);
}

void RenderServer::SubmitOverlay(const DrawList2D& list) { impl_->overlay = list; }

RenderId RenderServer::CameraTexture(RenderId camera) const {
    auto it = impl_->cameras.find(camera);
    if (it == impl_->cameras.end() || it->second.desc.targetWidth <= 0 ||
        it->second.desc.targetHeight <= 0)
        return 0;
    return it->second.texture;
}

// ---- meshes

RenderId RenderServer::CreateMesh(const MeshData& mesh, std::string* error) {
    std::string why;
    if (!mesh.Validate(why) || mesh.indices.empty()) {
        if (error) *error = why.empty() ? "mesh has no triangles" : why;
        return 0;
    }
    std::uint32_t id = impl_->nextMesh++;
    Impl::MeshRecord& rec = impl_->meshes[id];
    rec.triangles = static_cast<int>(mesh.indices.size() / 3);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const MeshVertex& v : mesh.vertices) {
        lo = glm::min(lo, glm::vec3(v.px, v.py, v.pz));
        hi = glm::max(hi, glm::vec3(v.px, v.py, v.pz));
    }
    rec.centre = (lo + hi) * 0.5f;
    for (const MeshVertex& v : mesh.vertices) {
        rec.radius = std::max(rec.radius, glm::distance(rec.centre, {v.px, v.py, v.pz}));
        rec.girth = std::max(rec.girth, std::hypot(v.px - rec.centre.x, v.pz - rec.centre.z));
    }
    impl_->backend->CreateMesh(id, mesh);
    return id;
}

void RenderServer::DestroyMesh(RenderId id) {
    auto rec = impl_->meshes.find(id);
    if (rec == impl_->meshes.end()) return;
    std::vector<std::uint32_t> standIns(rec->second.toward.begin(), rec->second.toward.end());
    standIns.insert(standIns.end(), rec->second.smaller.begin(), rec->second.smaller.end());
    impl_->meshes.erase(rec);
    impl_->backend->DestroyMesh(id);
    for (std::uint32_t m : standIns)
        if (m) DestroyMesh(m);
    for (auto it = impl_->loadedMeshes.begin(); it != impl_->loadedMeshes.end();)
        it = it->second == id ? impl_->loadedMeshes.erase(it) : std::next(it);
    for (auto it = impl_->primitives.begin(); it != impl_->primitives.end();)
        it = it->second == id ? impl_->primitives.erase(it) : std::next(it);
}

RenderId RenderServer::PrimitiveMesh(Primitive p) {
    auto it = impl_->primitives.find(p);
    if (it != impl_->primitives.end()) return it->second;
    MeshData data;
    std::array<MeshData, 3>
        smaller;  // round shapes also get cheaper versions for when they are drawn small
    switch (p) {
        case Primitive::Box: data = MeshData::Box(Vector3::one()); break;
        case Primitive::Cylinder:
            data = MeshData::Cylinder(0.5f, 1.0f);
            smaller = {MeshData::Cylinder(0.5f, 1.0f, 8), MeshData::Cylinder(0.5f, 1.0f, 6),
                       MeshData::Cylinder(0.5f, 1.0f, 4)};
            break;
        case Primitive::Capsule:
            data = MeshData::Capsule(0.5f, 2.0f);
            smaller = {MeshData::Capsule(0.5f, 2.0f, 8, 2), MeshData::Capsule(0.5f, 2.0f, 6, 1),
                       MeshData::Capsule(0.5f, 2.0f, 4, 1)};
            break;
        case Primitive::Sphere:
            data = MeshData::Sphere(0.5f);
            smaller = {MeshData::Sphere(0.5f, 8, 5), MeshData::Sphere(0.5f, 6, 3),
                       MeshData::Sphere(0.5f, 4, 2)};
            break;
        case Primitive::Quad: data = MeshData::Quad(1, 1); break;
    }
    std::uint32_t id = CreateMesh(data);
    for (std::size_t i = 0; i < smaller.size(); ++i)
        if (!smaller[i].indices.empty()) impl_->meshes[id].smaller[i] = CreateMesh(smaller[i]);
    if (p == Primitive::Box) {
        for (unsigned octant = 0; octant < 8; ++octant) {
            unsigned faces = 0;
            for (unsigned axis = 0; axis < 3; ++axis)
                faces |= 1u << (2 * axis + ((octant >> axis & 1u) ? 0 : 1));
            impl_->meshes[id].toward[octant] = CreateMesh(MeshData::Box(Vector3::one(), faces));
        }
    }
    impl_->primitives[p] = id;
    return id;
}

// ---- materials, renderers, lights

RenderId RenderServer::CreateMaterial(const std::string& shader) {
    auto m = std::make_unique<Material>(shader);
    if (!m->Valid()) return 0;
    std::uint32_t id = impl_->nextMaterial++;
    impl_->materials[id] = std::move(m);
    return id;
}

Material* RenderServer::GetMaterial(RenderId id) {
    auto it = impl_->materials.find(id);
    return it == impl_->materials.end() ? nullptr : it->second.get();
}

void RenderServer::DestroyMaterial(RenderId id) {
    impl_->materials.erase(id);
    for (auto it = impl_->namedMaterials.begin(); it != impl_->namedMaterials.end();)
        it = it->second == id ? impl_->namedMaterials.erase(it) : std::next(it);
}

RenderId RenderServer::NamedMaterial(const std::string& name, const std::string& shader) {
    if (RenderId id = FindMaterial(name)) return id;
    // A palette material looks the same whoever asks for it first.
    const MaterialPalette::Entry* look = MaterialPalette::Authored().Find(name);
    const RenderId id = CreateMaterial(look ? look->shader : shader);
    if (!id) return 0;
    impl_->namedMaterials[name] = id;
    if (look) {
        Material* m = GetMaterial(id);
        m->SetColor("_Color", look->color);
        if (look->pattern > 0) {
            m->SetInt("_Pattern", look->pattern);
            m->SetFloat("_PatternScale", look->patternScale);
            m->SetFloat("_PatternDepth", look->patternDepth);
        }
    }
    return id;
}

RenderId RenderServer::FindMaterial(const std::string& name) const {
    auto it = impl_->namedMaterials.find(name);
    return it == impl_->namedMaterials.end() ? 0 : it->second;
}

RenderId RenderServer::LoadMesh(const std::string& path, std::string& error) {
    auto it = impl_->loadedMeshes.find(path);
    if (it != impl_->loadedMeshes.end()) return it->second;
    std::string text;
    if (!Resources::ReadFile(Resources::FileFor(path), text)) {
        error = "no mesh file for \"" + path + "\" (" + Resources::FileFor(path) + ")";
        return 0;
    }
    MeshData data;
    std::string why;
    if (!MeshData::FromJson(text, data, why)) {
        error = Resources::FileFor(path) + ": " + why;
        return 0;
    }
    std::uint32_t id = CreateMesh(data, &error);
    if (id) impl_->loadedMeshes[path] = id;
    return id;
}

RenderId RenderServer::CreateRenderer(const RendererDesc& desc) {
    return impl_->renderers.Add(desc);
}
RendererDesc* RenderServer::GetRenderer(RenderId id) { return impl_->renderers.Get(id); }
void RenderServer::DestroyRenderer(RenderId id) { impl_->renderers.items.erase(id); }

RenderId RenderServer::CreateLight(const LightDesc& desc) { return impl_->lights.Add(desc); }
LightDesc* RenderServer::GetLight(RenderId id) { return impl_->lights.Get(id); }
void RenderServer::DestroyLight(RenderId id) { impl_->lights.items.erase(id); }

// ---- cameras

RenderId RenderServer::CreateCamera(const CameraDesc& desc) {
    std::uint32_t id = impl_->nextCamera++;
    Impl::CameraState& cam = impl_->cameras[id];
    cam.desc = desc;
    cam.texture = impl_->nextTexture++;
    if (mainCamera_ == 0 && desc.targetWidth <= 0) mainCamera_ = id;
    return id;
}

CameraDesc* RenderServer::GetCamera(RenderId id) {
    auto it = impl_->cameras.find(id);
    return it == impl_->cameras.end() ? nullptr : &it->second.desc;
}

void RenderServer::DestroyCamera(RenderId id) {
    auto it = impl_->cameras.find(id);
    if (it == impl_->cameras.end()) return;
    if (impl_->textures.erase(it->second.texture))
        impl_->backend->DestroyTexture(it->second.texture);
    impl_->cameras.erase(it);
    if (mainCamera_ == id) mainCamera_ = 0;
    for (auto& [lightId, light] : impl_->lights.items)
        if (light.followCamera == id) light.followCamera = 0;
}

void RenderServer::RequestRender(RenderId camera) {
    auto it = impl_->cameras.find(camera);
    if (it != impl_->cameras.end()) it->second.requested = true;
}

RenderId RenderServer::AddCameraRenderedListener(std::function<void(std::uint32_t)> fn) {
    const std::uint32_t id = impl_->nextListener++;
    impl_->renderedListeners[id] = std::move(fn);
    return id;
}

void RenderServer::RemoveCameraRenderedListener(RenderId id) { impl_->renderedListeners.erase(id); }

bool RenderServer::Blit(RenderId sourceCamera, RenderId targetCamera, std::uint32_t material) {
    Impl& s = *impl_;
    auto src = s.cameras.find(sourceCamera);
    if (src == s.cameras.end() || src->second.texW <= 0) return false;
    BlitPacket b;
    b.source = src->second.texture;
    b.nearClip = src->second.desc.nearClip;
    b.farClip = src->second.desc.farClip;
    b.time = s.time;
    Material* m = material ? GetMaterial(material) : nullptr;
    if (material && (!m || !m->Shader()->screenPass)) return false;
    if (targetCamera == 0) {
        s.screenBlits.push_back({b, material});
        return true;
    }
    auto dst = s.cameras.find(targetCamera);
    if (dst == s.cameras.end() || dst->second.texW <= 0) return false;
    b.target = dst->second.texture;
    b.material = m;
    s.backend->Blit(b);
    return true;
}

bool RenderServer::WorldToScreen(RenderId camera, Vector3 world, Vector3& screen) const {
    auto it = impl_->cameras.find(camera);
    if (it == impl_->cameras.end()) return false;
    int w = 0, h = 0;
    impl_->ViewSize(it->second, w, h);
    glm::mat4 view = ViewMatrix(it->second.desc);
    glm::vec4 eye = view * glm::vec4(world.x, world.y, world.z, 1);
    glm::vec4 clip = impl_->Projection(it->second.desc, w, h) * eye;
    if (std::abs(clip.w) < 1e-6f) clip.w = 1e-6f;
    screen = {(clip.x / clip.w * 0.5f + 0.5f) * w, (clip.y / clip.w * 0.5f + 0.5f) * h, eye.z};
    return true;
}

glm::mat4 RenderServer::ProjectionMatrix(RenderId camera) const {
    auto it = impl_->cameras.find(camera);
    if (it == impl_->cameras.end()) return glm::mat4(1);
    int w = 0, h = 0;
    impl_->ViewSize(it->second, w, h);
    return impl_->Projection(it->second.desc, w, h);
}

glm::mat4 RenderServer::WorldToCameraMatrix(RenderId camera) const {
    auto it = impl_->cameras.find(camera);
    return it == impl_->cameras.end() ? glm::mat4(1) : ViewMatrix(it->second.desc);
}

// ---- particles, sky, fog, passes, quality

RenderId RenderServer::CreateParticles(ParticleKind kind) {
    std::uint32_t id = impl_->nextParticles++;
    impl_->particles[id] = std::make_unique<ParticleEmitter>(kind, id * 2654435761u);
    return id;
}

ParticleEmitter* RenderServer::GetParticles(RenderId id) {
    auto it = impl_->particles.find(id);
    return it == impl_->particles.end() ? nullptr : it->second.get();
}

void RenderServer::DestroyParticles(RenderId id) { impl_->particles.erase(id); }

void RenderServer::SetGlobalFog(bool enabled, Color color, float density) {
    fogEnabled_ = enabled;
    fogColor_ = color;
    fogDensity_ = std::max(density, 0.0f);
}

RenderId RenderServer::AddScreenPass(RenderId material, int order) {
    std::uint32_t id = impl_->nextPass++;
    impl_->passes[id] = {material, order, true};
    return id;
}

RenderId RenderServer::ScreenPassMaterial(const std::string& name, const std::string& shader,
                                          int order) {
    if (RenderId id = FindMaterial(name)) return id;
    const ShaderInfo* info = ShaderCatalog::Find(shader);
    if (!info || !info->screenPass) return 0;
    std::uint32_t id = NamedMaterial(name, shader);
    AddScreenPass(id, order);
    return id;
}

void RenderServer::SetScreenPassEnabled(RenderId pass, bool enabled) {
    auto it = impl_->passes.find(pass);
    if (it != impl_->passes.end()) it->second.enabled = enabled;
}

void RenderServer::SetScreenSize(int w, int h) {
    screenW_ = impl_->screenW = std::max(w, 1);
    screenH_ = impl_->screenH = std::max(h, 1);
}

void RenderServer::SetRenderScale(float scale) { renderScale_ = std::clamp(scale, 0.25f, 2.0f); }

void RenderServer::SetQualityLevel(int level) {
    static const float kScale[6] = {0.5f, 0.75f, 1.0f, 1.0f, 0.5f, 0.5f};
    static const int kLod[6] = {280, 290, 300, 300, 270, 260};
    level = std::clamp(level, 0, 5);
    SetRenderScale(kScale[level]);
    SetShaderLod(kLod[level]);
}

// ---- frame

void RenderServer::Update(float dt) {
    if (dt <= 0) return;
    impl_->time += dt;
    for (auto& [id, p] : impl_->particles) p->Update(dt);
}

void RenderServer::RenderFrame(int screenW, int screenH) {
    Impl& s = *impl_;
    SetScreenSize(screenW, screenH);
    stats_ = {};
    if (!s.backend->DrawsViews()) {
        // Headless: nothing is shown, so nothing is built; requests end with the frame as drawn ones do.
        for (auto& [id, cam] : s.cameras) cam.requested = false;
        s.overlay.Clear();
        return;
    }
    s.backend->BeginFrame(s.screenW, s.screenH);
    // Step 1. The main view, or an empty frame that still clears so it never shows stale pixels.
    const RenderId onScreen = MainCameraOnScreen();
    ViewPacket mainView;
    if (onScreen) {
        mainView = BuildView(onScreen, true);
    } else {
        mainView.width = s.screenW;
        mainView.height = s.screenH;
    }
    // Step 2. Camera pictures come after the main view's scene (the backend runs its screen passes
    // when the overlay is drawn), so a software rasteriser fills the main view while they are set
    // up; but first when a surface in the main view shows one of them this very frame.
    const bool picturesFirst = ShowsCameraPicture(mainView);
    if (!picturesFirst) DrawMainView(mainView, onScreen);
    DrawCameraPictures();
    if (picturesFirst) DrawMainView(mainView, onScreen);
    // Step 3. Blits asked for during the frame, then the UI on top of everything.
    for (Impl::ScreenBlit& b : s.screenBlits) {
        b.packet.material = b.material ? GetMaterial(b.material) : nullptr;
        if (!b.material || b.packet.material) s.backend->Blit(b.packet);
    }
    s.screenBlits.clear();
    s.backend->DrawOverlay(s.overlay, s.screenW, s.screenH);
    s.overlay.Clear();  // the UI hands a fresh list every frame
}

RenderId RenderServer::MainCameraOnScreen() const {
    // A main camera given a target draws into it every frame instead of onto the screen.
    auto main = impl_->cameras.find(mainCamera_);
    return main != impl_->cameras.end() && main->second.desc.enabled &&
                   !HasTarget(main->second.desc)
               ? mainCamera_
               : 0;
}

ViewPacket RenderServer::BuildView(RenderId camera, bool main) {
    const CameraDesc& c = impl_->cameras.at(camera).desc;
    ViewPacket v;
    ViewSetup(camera, main, v);
    AddLights(v);
    AddRenderers(c, v);
    AddParticles(c, v);
    if (main) AddScreenPasses(v);
    stats_.draws += static_cast<int>(v.opaque.size() + v.blended.size());
    ++stats_.views;
    return v;
}

// The view's size, target, matrices, clear colour, ambient light, fog and sky.
void RenderServer::ViewSetup(RenderId camera, bool main, ViewPacket& v) {
    Impl& s = *impl_;
    Impl::CameraState& cam = s.cameras.at(camera);
    const CameraDesc& c = cam.desc;
    int w = 0, h = 0;
    s.ViewSize(cam, w, h);
    if (main) {
        w = std::max(1, static_cast<int>(std::lround(w * renderScale_)));
        h = std::max(1, static_cast<int>(std::lround(h * renderScale_)));
    } else {
        v.target = cam.texture;
    }
    v.width = w;
    v.height = h;
    v.samples = c.antiAliasing <= 0 ? 1 : c.antiAliasing == 1 ? 2 : 4;
    glm::mat4 world = ToMatrix(c.pose, false);
    v.view = ViewMatrix(c);
    v.projection = s.Projection(c, w, h);
    v.eye = glm::vec3(world[3]);
    v.nearClip = c.nearClip;
    v.farClip = c.farClip;
    v.clearColor = c.clearColor;
    v.ambient = {ambient_.r, ambient_.g, ambient_.b};
    if (fogEnabled_) {
        v.fogColor = fogColor_;
        v.fogDensity = fogDensity_;
    }
    v.maxLights = shaderLod_ >= 300   ? 8
                  : shaderLod_ >= 290 ? 6
                  : shaderLod_ >= 280 ? 4
                  : shaderLod_ >= 270 ? 2
                                      : 1;
    v.time = s.time;
    Material* sky = GetMaterial(skybox_);
    v.sky = sky && sky->ShaderName() == "Skybox" ? sky : nullptr;
}

// Directional and spot lights first, then the point lights nearest the eye, up to the lod's count.
void RenderServer::AddLights(ViewPacket& v) {
    Impl& s = *impl_;
    std::vector<std::pair<float, ViewLight>> points;
    for (auto& [id, l] : s.lights.items) {
        if (!l.enabled || l.intensity <= 0) continue;
        Pose pose = l.pose;
        if (l.followCamera) {
            auto fc = s.cameras.find(l.followCamera);
            if (fc != s.cameras.end()) pose = fc->second.desc.pose;
        }
        ViewLight vl;
        vl.type = l.type;
        vl.position = {pose.position.x, pose.position.y, pose.position.z};
        vl.direction = Forward(pose);
        vl.color = glm::vec3(l.color.r, l.color.g, l.color.b) * l.intensity;
        vl.range = std::max(l.range, 0.01f);
        float half = glm::radians(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f);
        vl.cosOuter = std::cos(half);
        vl.cosInner = std::cos(half * 0.8f);
        if (l.type == LightType::Point)
            points.push_back({glm::distance(vl.position, v.eye) - vl.range, vl});
        else
            v.lights.push_back(vl);
    }
    std::stable_sort(points.begin(), points.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [d, l] : points) v.lights.push_back(l);
    if (static_cast<int>(v.lights.size()) > v.maxLights) v.lights.resize(v.maxLights);
}

// The shapes in the camera's frustum and layers at their detail, opaque near to far and blended far
// to near, and what of the sky their boxes leave open.
void RenderServer::AddRenderers(const CameraDesc& c, ViewPacket& v) {
    Impl& s = *impl_;
    const int w = v.width, h = v.height;
    // Frustum planes (inward facing, unit normals) of this view, to drop shapes nobody can see.
    const glm::mat4 clip = v.projection * v.view;
    glm::vec4 planes[6];
    for (int i = 0; i < 3; ++i) {
        planes[2 * i] = glm::row(clip, 3) + glm::row(clip, i);
        planes[2 * i + 1] = glm::row(clip, 3) - glm::row(clip, i);
    }
    for (glm::vec4& pl : planes) pl /= glm::length(glm::vec3(pl));
    // Where the view is seen from, for the faces of boxes; custom matrices (mirrors) move it.
    // A parallel projection has no such point, so its boxes stay whole.
    const glm::vec3 viewPoint(glm::inverse(v.view)[3]);
    const bool fromPoint = v.projection[3][3] == 0;
    // Pixels per unit of size at unit depth, for choosing the detail of small shapes.
    const float pixelsPerUnit = std::abs(v.projection[1][1]) * 0.5f * static_cast<float>(h);
    SkyCoverage* skyCover = v.sky && fromPoint ? &s.skyCover : nullptr;
    if (skyCover) skyCover->Reset(clip, w, h);
    for (auto& [id, r] : s.renderers.items) {
        if (!r.visible || !(r.layer & c.cullingMask)) continue;
        auto rec = s.meshes.find(r.mesh);
        if (rec == s.meshes.end()) continue;
        Material* m = GetMaterial(r.material);
        if (!m || m->Shader()->screenPass) continue;
        const bool opaque = m->Shader()->blend == BlendMode::Opaque;
        ViewDraw d;
        d.model = ToMatrix(r.pose);
        const glm::vec3 centre(d.model * glm::vec4(rec->second.centre, 1));
        const float radius =
            rec->second.radius * std::max({std::abs(r.pose.scale.x), std::abs(r.pose.scale.y),
                                           std::abs(r.pose.scale.z)});
        bool outside = false;
        for (const glm::vec4& pl : planes)
            outside = outside || glm::dot(glm::vec3(pl), centre) + pl.w < -radius;
        if (outside) continue;
        d.viewDepth = (v.view * glm::vec4(centre, 1)).z;
        for (std::size_t i = 0; i < v.lights.size(); ++i) {
            const ViewLight& l = v.lights[i];
            if (l.type == LightType::Directional ||
                glm::distance(l.position, centre) < l.range + radius)
                d.lights |= 1u << i;
        }
        d.mesh = r.mesh;
        // How faceted a round shape looks follows its girth on screen, not its length: a thin
        // limb or pipe under 40 pixels across looks the same coarse, under 12 with six sides, and
        // under 5 with four.
        if (rec->second.smaller[0] && d.viewDepth > radius) {
            const float girth = rec->second.girth *
                                std::max(std::abs(r.pose.scale.x), std::abs(r.pose.scale.z)) *
                                pixelsPerUnit / d.viewDepth;
            for (std::size_t i = 0; i < kSmaller.size(); ++i)
                if (girth < kSmaller[i]) d.mesh = rec->second.smaller[i];
        }
        const glm::vec3 scale(r.pose.scale.x, r.pose.scale.y, r.pose.scale.z);
        if (rec->second.toward[0] && fromPoint && scale.x != 0 && scale.y != 0 && scale.z != 0) {
            const glm::quat q(r.pose.rotation.w, r.pose.rotation.x, r.pose.rotation.y,
                              r.pose.rotation.z);
            const glm::vec3 p(r.pose.position.x, r.pose.position.y, r.pose.position.z);
            const glm::vec3 local =
                glm::inverse(q) * (viewPoint - p) / scale;  // the eye in the box's own space
            d.mesh =
                rec->second
                    .toward[(local.x > 0 ? 1 : 0) | (local.y > 0 ? 2 : 0) | (local.z > 0 ? 4 : 0)];
            if (skyCover && opaque &&
                (d.viewDepth <= radius ||
                 radius * pixelsPerUnit > d.viewDepth * h * kSkyHiderReach))
                skyCover->AddBox(d.model, local);
        }
        stats_.triangles +=
            d.mesh == r.mesh ? rec->second.triangles : s.meshes.at(d.mesh).triangles;
        d.material = m;
        d.overrides = r.overrides.Empty() ? nullptr : &r.overrides;
        (opaque ? v.opaque : v.blended).push_back(d);
    }
    // Opaque near to far so hidden pixels fail the depth test before shading; blended far to near.
    std::stable_sort(v.opaque.begin(), v.opaque.end(), [](const ViewDraw& a, const ViewDraw& b) {
        return a.viewDepth < b.viewDepth;
    });
    std::stable_sort(v.blended.begin(), v.blended.end(), [](const ViewDraw& a, const ViewDraw& b) {
        return a.viewDepth > b.viewDepth;
    });

    if (skyCover) {
        for (const glm::ivec4& r : skyCover->Open())
            v.skyRects.push_back(glm::vec4(r) / glm::vec4(w, h, w, h) * 2.0f - 1.0f);
    } else if (v.sky) {
        v.skyRects.push_back({-1, -1, 1, 1});
    }
}

// Particles become camera-facing quads here so both backends see the same counts.
void RenderServer::AddParticles(const CameraDesc& c, ViewPacket& v) {
    Impl& s = *impl_;
    const glm::mat4 world = ToMatrix(c.pose, false);
    const glm::vec3 right = glm::vec3(world[0]), up = glm::vec3(world[1]);
    for (auto& [id, p] : s.particles) {
        if (!p->visible || p->Particles().empty()) continue;
        ParticleBatch batch;
        batch.blend = p->blend;
        for (const auto& q : p->Particles()) {
            Color col = p->ColorAt(q);
            float sz = p->SizeAt(q) * 0.5f;
            glm::vec3 centre(q.position.x, q.position.y, q.position.z);
            glm::vec3 a = centre - right * sz - up * sz, b = centre + right * sz - up * sz;
            glm::vec3 cc = centre + right * sz + up * sz, dd = centre - right * sz + up * sz;
            auto vert = [&](glm::vec3 pos, float u, float vv) {
                batch.vertices.push_back({pos.x, pos.y, pos.z, u, vv, col.r, col.g, col.b, col.a});
            };
            vert(a, 0, 1);
            vert(b, 1, 1);
            vert(cc, 1, 0);
            vert(a, 0, 1);
            vert(cc, 1, 0);
            vert(dd, 0, 0);
            ++stats_.particles;
        }
        v.particles.push_back(std::move(batch));
    }
}

// The main view's screen passes in order; fog that comes first folds into surface shading.
void RenderServer::AddScreenPasses(ViewPacket& v) {
    Impl& s = *impl_;
    std::vector<std::pair<int, RenderId>> order;
    for (auto& [id, pass] : s.passes)
        if (pass.enabled) order.push_back({pass.order, id});
    std::stable_sort(order.begin(), order.end());
    for (auto& [o, id] : order) {
        Material* m = GetMaterial(s.passes[id].material);
        if (!m || !m->Shader()->screenPass || LeavesPictureUntouched(*m)) continue;
        if (v.screenPasses.empty() && v.volumeFogIntensity <= 0 && m->Shader()->foldsIntoSurface) {
            v.volumeFogColor = m->GetColor("_FogColor");
            v.volumeFogIntensity = m->GetFloat("_FogIntensity");
            v.volumeFogDistance = std::max(m->GetFloat("_FogDistance"), 0.01f);
            continue;
        }
        v.screenPasses.push_back(m);
    }
}

bool RenderServer::ShowsCameraPicture(const ViewPacket& mainView) const {
    std::vector<RenderId> pictures;  // textures of the cameras drawn this frame
    for (auto& [id, cam] : impl_->cameras)
        if ((cam.requested || id == mainCamera_) && cam.desc.enabled && HasTarget(cam.desc))
            pictures.push_back(cam.texture);
    auto showsOne = [&](const ViewDraw& d) {
        const RenderId t = d.material->Resolve("_MainTex", d.overrides).texture;
        return t && std::find(pictures.begin(), pictures.end(), t) != pictures.end();
    };
    return !pictures.empty() &&
           (std::any_of(mainView.opaque.begin(), mainView.opaque.end(), showsOne) ||
            std::any_of(mainView.blended.begin(), mainView.blended.end(), showsOne));
}

void RenderServer::DrawMainView(const ViewPacket& mainView, RenderId onScreen) {
    impl_->backend->DrawView(mainView);
    if (onScreen) CameraRendered(onScreen);
}

// Every camera with a target asked to draw this frame, and the main camera when it has one.
void RenderServer::DrawCameraPictures() {
    Impl& s = *impl_;
    for (auto& [id, cam] : s.cameras) {
        if (!cam.requested && id != mainCamera_) continue;
        cam.requested = false;
        const CameraDesc& c = cam.desc;
        if (!c.enabled || !HasTarget(c)) continue;
        if (cam.texW != c.targetWidth || cam.texH != c.targetHeight) {
            if (s.textures.count(cam.texture)) s.backend->DestroyTexture(cam.texture);
            s.textures[cam.texture] = {c.targetWidth, c.targetHeight, true};
            s.backend->CreateRenderTarget(cam.texture, c.targetWidth, c.targetHeight);
            cam.texW = c.targetWidth;
            cam.texH = c.targetHeight;
        }
        s.backend->DrawView(BuildView(id, false));
        CameraRendered(id);
    }
}

void RenderServer::CameraRendered(RenderId camera) {
    // A listener may add or remove listeners: call a copy.
    const auto listeners = impl_->renderedListeners;
    for (const auto& [id, fn] : listeners) fn(camera);
}

void RenderServer::Finish() { impl_->backend->Finish(); }
bool RenderServer::DrawsViews() const { return impl_->backend->DrawsViews(); }

bool RenderServer::ReadFrame(int& w, int& h, std::vector<std::uint8_t>& rgba) {
    return impl_->backend->ReadFrame(w, h, rgba);
}

bool RenderServer::SaveScreenshot(const std::string& path, std::string& error) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    if (!ReadFrame(w, h, rgba)) {
        error = "no frame to capture (the renderer has no pixels when running headless)";
        return false;
    }
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
        error = "could not write PNG to " + path;
        return false;
    }
    return true;
}

}  // namespace engine
