#pragma once
// Builds looks out of primitive shapes: each part is a child node with a MeshRenderer, coloured from
// the material palette so a room full of parts costs a handful of materials.
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class Node;

class ShapeBuilder {
public:
    // Mesh: "Box", "Cylinder", "Capsule", "Sphere" or "Quad". Material: a name of the material
    // palette (MaterialPalette) or any shared material name. Rotation in degrees (pitch, yaw, roll).
    static Node* Part(Node* parent, const std::string& name, const std::string& mesh,
                      const std::string& material, Vector3 position, Vector3 scale,
                      Vector3 euler = Vector3::zero());
    // A part with a material of its own name and colour (created by the first part that names it).
    static Node* Tinted(Node* parent, const std::string& name, const std::string& mesh,
                        const std::string& material, const std::string& shader, Color color,
                        Vector3 position, Vector3 scale, Vector3 euler = Vector3::zero());
    // An empty node to hang parts on (a joint, a door leaf's hinge).
    static Node* Pivot(Node* parent, const std::string& name, Vector3 position,
                       Vector3 euler = Vector3::zero());
};

}  // namespace engine
