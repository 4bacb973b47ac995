#include "engine/render/ShapeBuilder.h"

#include "engine/core/Node.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

bool ShapeBuilder::PaletteColor(const std::string& material, std::string& shader, Color& color) {
    struct Entry {
        const char* name;
        const char* shader;
        Color color;
    };
    static const Entry palette[] = {
        {"Wood", "Standard", {0.45f, 0.30f, 0.18f, 1}},
        {"DarkWood", "Standard", {0.22f, 0.14f, 0.09f, 1}},
        {"Metal", "Standard", {0.55f, 0.56f, 0.58f, 1}},
        {"DarkMetal", "Standard", {0.18f, 0.19f, 0.20f, 1}},
        {"Fabric", "Standard", {0.30f, 0.33f, 0.42f, 1}},
        {"Sheet", "Standard", {0.80f, 0.80f, 0.76f, 1}},
        {"Paint", "Standard", {0.25f, 0.32f, 0.25f, 1}},
        {"Glass", "Transparent", {0.60f, 0.75f, 0.80f, 0.25f}},
        {"Rubber", "Standard", {0.05f, 0.05f, 0.05f, 1}},
        {"Screen", "Unlit", {0.10f, 0.25f, 0.30f, 1}},
        {"LedRed", "Unlit", {1.0f, 0.1f, 0.05f, 1}},
        {"LedGreen", "Unlit", {0.1f, 1.0f, 0.2f, 1}},
        {"Ceramic", "Standard", {0.85f, 0.85f, 0.82f, 1}},
        {"Coffee", "Standard", {0.12f, 0.06f, 0.03f, 1}},
        {"Concrete", "Standard", {0.42f, 0.42f, 0.40f, 1}},
        {"Tile", "Standard", {0.62f, 0.64f, 0.62f, 1}},
    };
    for (const Entry& e : palette)
        if (material == e.name) {
            shader = e.shader;
            color = e.color;
            return true;
        }
    return false;
}

Node* ShapeBuilder::Pivot(Node* parent, const std::string& name, Vector3 position, Vector3 euler) {
    Node* n = Node::Create(name, parent);
    n->SetLocalPosition(position);
    n->SetLocalEulerAngles(euler);
    return n;
}

Node* ShapeBuilder::Part(Node* parent, const std::string& name, const std::string& mesh,
                         const std::string& material, Vector3 position, Vector3 scale,
                         Vector3 euler) {
    std::string shader = "Standard";
    Color color = Color::white();
    PaletteColor(material, shader, color);
    return Tinted(parent, name, mesh, material, shader, color, position, scale, euler);
}

Node* ShapeBuilder::Tinted(Node* parent, const std::string& name, const std::string& mesh,
                           const std::string& material, const std::string& shader, Color color,
                           Vector3 position, Vector3 scale, Vector3 euler) {
    Node* n = Pivot(parent, name, position, euler);
    n->SetLocalScale(scale);
    n->AddComponent<MeshRenderer>(mesh, material, shader, color);
    return n;
}

}  // namespace engine
