#pragma once
// Draws a mesh with a shared material where its node is. Templates author it as
//   {"type": "MeshRenderer", "mesh": "Box", "material": "Wall", "shader": "Standard",
//    "color": [r, g, b, a], "pattern": 1, "patternScale": 0.5, "patternDepth": 0.3}
// "mesh" is a primitive name (Box, Cylinder, Capsule, Sphere, Quad) or the resource path of a mesh
// file; "material" names a shared material, created with "shader", "color" and the optional seam
// pattern (0 none, 1 tiles, 2 boards) on first use.
#include <cstdint>
#include <string>

#include "engine/render/PropertyBlock.h"
#include "engine/render/RenderComponent.h"

namespace engine {

class Material;

class MeshRenderer : public RenderComponent<MeshRenderer, &RenderServer::DestroyRenderer,
                                            &RenderServer::GetRenderer> {
public:
    MeshRenderer() = default;
    // What a template would author, for shapes built in code.
    MeshRenderer(std::string mesh, std::string material, std::string shader = "Standard",
                 Color color = Color::white());
    ~MeshRenderer() override;

    void SetMesh(RenderId mesh);
    RenderId mesh() const { return mesh_; }
    void SetSharedMaterial(RenderId material);
    RenderId sharedMaterialId() const { return material_; }
    Material* sharedMaterial() const;

    // Per-renderer values over the shared material; an empty block removes the overrides.
    void SetPropertyBlock(const PropertyBlock& block);
    void GetPropertyBlock(PropertyBlock& block) const;
    bool HasPropertyBlock() const;

    void Awake() override;
    void OnDestroy() override;

    static void SyncAll();

private:
    void Show(bool shown) override;
    void FreeMaterial();
    RenderId mesh_ = 0;
    RenderId material_ = 0;
    bool ownsMaterial_ = false;
    std::uint64_t poseVersion_ = 0;  // the node's transform version last copied to the server
    // Authored fields, resolved on Awake.
    std::string meshName_ = "Box";
    std::string materialName_;
    std::string shader_ = "Standard";
    Color color_ = Color::white();
    int pattern_ = 0;  // seams of a fresh shared material (see "_Pattern")
    float patternScale_ = 0.5f, patternDepth_ = 0.3f;
    static const bool registered_;
};

}  // namespace engine
