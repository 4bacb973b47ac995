/*
 * Creates nodes under a parent in layers: Part fills in the shader and colour and calls Tinted,
 * which calls Pivot for the placed node, then scales it and adds the MeshRenderer. Changing how
 * Pivot places a node therefore moves every part as well.
 */
#include "engine/render/ShapeBuilder.h"

#include "engine/core/Node.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

Node* ShapeBuilder::Pivot(Node* parent, const std::string& name, Vector3 position, Vector3 euler) {
    Node* n = Node::Create(name, parent);
    n->SetLocalPosition(position);
    n->SetLocalEulerAngles(euler);
    return n;
}

Node* ShapeBuilder::Part(Node* parent, const std::string& name, const std::string& mesh,
                         const std::string& material, Vector3 position, Vector3 scale,
                         Vector3 euler) {
    return Tinted(parent, name, mesh, material, "Standard", Color::white(), position, scale, euler);
}

// Scale is set here and not in Pivot, so a bare pivot keeps the scale Node::Create gave it.
Node* ShapeBuilder::Tinted(Node* parent, const std::string& name, const std::string& mesh,
                           const std::string& material, const std::string& shader, Color color,
                           Vector3 position, Vector3 scale, Vector3 euler) {
    Node* n = Pivot(parent, name, position, euler);
    n->SetLocalScale(scale);
    n->AddComponent<MeshRenderer>(mesh, material, shader, color);
    return n;
}

}  // namespace engine
