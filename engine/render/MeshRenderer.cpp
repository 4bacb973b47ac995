/*
 * Turns authored mesh, material and shader names into ids on the render server and keeps a
 * server-side record in step with the node. Waking resolves the names and creates the record
 * hidden; after that the mesh and material setters write both the cached id and the record, and a
 * sweep over the live components copies poses and layers. A renderer without a material name gets
 * a private material and destroys it itself, while a named one is shared and left alone. If there
 * is no current server, waking creates nothing.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/render/MaterialPalette.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

namespace {

// Authored renderers name palette materials; with no palette in the data folder any name goes.
std::string UnknownMaterial(const std::string& name) {
    // An empty result means the name is accepted. An unnamed material passes because Awake then
    // makes a private one.
    const MaterialPalette& palette = MaterialPalette::Authored();
    if (name.empty() || palette.empty() || palette.Find(name)) return {};
    return "no material \"" + name + "\" in the palette (Materials.json)";
}

}  // namespace

const bool MeshRenderer::registered_ =
    TypeRegistry::Component<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::meshName_)
        .Field("material", &MeshRenderer::materialName_, &UnknownMaterial)
        .Field("shader", &MeshRenderer::shader_)
        .Field("color", &MeshRenderer::color_)
        .Field("pattern", &MeshRenderer::pattern_)
        .Field("patternScale", &MeshRenderer::patternScale_)
        .Field("patternDepth", &MeshRenderer::patternDepth_)
        .Done();

namespace {

// Matching is exact, case included. On a miss p is left unset and Awake treats the name as a mesh
// path.
bool PrimitiveByName(const std::string& name, RenderServer::Primitive& p) {
    static const std::pair<const char*, RenderServer::Primitive> names[] = {
        {"Box", RenderServer::Primitive::Box},
        {"Cylinder", RenderServer::Primitive::Cylinder},
        {"Capsule", RenderServer::Primitive::Capsule},
        {"Sphere", RenderServer::Primitive::Sphere},
        {"Quad", RenderServer::Primitive::Quad},
    };
    for (const auto& [n, v] : names)
        if (name == n) {
            p = v;
            return true;
        }
    return false;
}

}  // namespace

MeshRenderer::MeshRenderer(std::string mesh, std::string material, std::string shader, Color color)
    : meshName_(std::move(mesh)),
      materialName_(std::move(material)),
      shader_(std::move(shader)),
      color_(color) {}

MeshRenderer::~MeshRenderer() { FreeMaterial(); }

void MeshRenderer::Awake() {
    RenderServer* s = RenderServer::Current();
    if (!s) return;
    SceneRenderer::EnsureHook();
    // An id set before waking wins over the authored name. If loading fails, mesh_ stays 0 and the
    // renderer is still created.
    if (!mesh_ && !meshName_.empty()) {
        RenderServer::Primitive p;
        std::string error;
        if (PrimitiveByName(meshName_, p))
            mesh_ = s->PrimitiveMesh(p);
        else if (!(mesh_ = s->LoadMesh(meshName_, error)))
            Log::Error(node()->Path() + ": MeshRenderer mesh: " + error);
    }
    if (!material_) {
        // A palette material looks as the palette says; another named material is shared and takes
        // its colour from whoever creates it; without a name the renderer gets one of its own.
        const bool fresh =
            materialName_.empty() ||
            (!s->FindMaterial(materialName_) && !MaterialPalette::Authored().Find(materialName_));
        // fresh has to be worked out before this call, because once the name has been created it
        // would be found. If two renderers name "Wall" and the palette lacks it, the first one's
        // colour is used and the second one's ignored.
        material_ = materialName_.empty() ? s->CreateMaterial(shader_)
                                          : s->NamedMaterial(materialName_, shader_);
        ownsMaterial_ = materialName_.empty() && material_;
        if (!material_)
            Log::Error(node()->Path() + ": MeshRenderer shader \"" + shader_ + "\" does not exist");
        else if (fresh) {
            Material* m = s->GetMaterial(material_);
            m->SetColor("_Color", color_);
            if (pattern_ > 0) {
                m->SetInt("_Pattern", pattern_);
                m->SetFloat("_PatternScale", patternScale_);
                m->SetFloat("_PatternDepth", patternDepth_);
            }
        }
    }
    RendererDesc d;
    d.mesh = mesh_;
    d.material = material_;
    d.visible = false;
    d.pose = SceneRenderer::WorldPose(node());
    // Layer 5 becomes the value 32. Masking with 31 keeps the shift within 32 bits, so layer 33
    // shares bit 1 with layer 1.
    d.layer = 1u << (node()->layer() & 31);
    id_ = s->CreateRenderer(d);
}

void MeshRenderer::Show(bool shown) {
    if (RendererDesc* d = record()) d->visible = shown;
}

void MeshRenderer::OnDestroy() {
    // The renderer goes first so that it does not outlive the private material it refers to.
    Release();
    FreeMaterial();
}

void MeshRenderer::FreeMaterial() {
    if (RenderServer* s = RenderServer::Current(); s && ownsMaterial_)
        s->DestroyMaterial(material_);
    // Cleared so that the destructor, running after OnDestroy, does not destroy the same id again.
    ownsMaterial_ = false;
}

void MeshRenderer::SetMesh(RenderId mesh) {
    mesh_ = mesh;
    if (RendererDesc* d = record()) d->mesh = mesh;
}

void MeshRenderer::SetSharedMaterial(RenderId material) {
    // Done before material_ is overwritten, as FreeMaterial destroys the id stored there. Setting
    // the same id again keeps the ownership.
    if (material != material_) FreeMaterial();
    material_ = material;
    if (RendererDesc* d = record()) d->material = material;
}

Material* MeshRenderer::sharedMaterial() const {
    RenderServer* s = RenderServer::Current();
    return s ? s->GetMaterial(material_) : nullptr;
}

void MeshRenderer::SetPropertyBlock(const PropertyBlock& block) {
    // Without a record the block is dropped, not kept for later.
    if (RendererDesc* d = record()) d->overrides = block;
}

void MeshRenderer::GetPropertyBlock(PropertyBlock& block) const {
    block.Clear();
    if (RendererDesc* d = record()) block = d->overrides;
}

bool MeshRenderer::HasPropertyBlock() const {
    const RendererDesc* d = record();
    return d && !d->overrides.Empty();
}

void MeshRenderer::SyncAll() {
    RenderServer* s = RenderServer::Current();
    if (!s) return;
    ForEachLive([s](MeshRenderer* r) {
        if (RendererDesc* d = s->GetRenderer(r->id_)) {
            // Most of a room never moves: copy the pose only when the node says it changed.
            if (r->poseVersion_ != r->node()->transformVersion()) {
                d->pose = SceneRenderer::WorldPose(r->node());
                r->poseVersion_ = r->node()->transformVersion();
            }
            // Written on every pass, because the version check above covers only the pose.
            d->layer = 1u << (r->node()->layer() & 31);  // cameras cull by the node's layer
        }
    });
}

}  // namespace engine
