#include "engine/render/FurnitureLook.h"

#include <cmath>
#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/ShapeBuilder.h"

namespace engine {

namespace {

using B = ShapeBuilder;

void Legs(Node* n, float w, float d, float h, float thick, const char* material) {
    for (int i = 0; i < 4; ++i) {
        float x = (i % 2 ? 1 : -1) * (w * 0.5f - thick * 0.5f);
        float z = (i / 2 ? 1 : -1) * (d * 0.5f - thick * 0.5f);
        B::Part(n, "Leg" + std::to_string(i), "Box", material, {x, h * 0.5f, z}, {thick, h, thick});
    }
}

void Bed(Node* n) {
    B::Part(n, "Frame", "Box", "DarkMetal", {0, 0.3f, 0}, {1.0f, 0.08f, 2.0f});
    Legs(n, 1.0f, 2.0f, 0.3f, 0.05f, "DarkMetal");
    B::Part(n, "Mattress", "Box", "Sheet", {0, 0.42f, 0}, {0.95f, 0.16f, 1.95f});
    B::Part(n, "Blanket", "Box", "Fabric", {0, 0.47f, 0.25f}, {0.98f, 0.1f, 1.3f});
    B::Part(n, "Pillow", "Capsule", "Sheet", {0, 0.55f, -0.75f}, {0.3f, 0.06f, 0.12f}, {0, 0, 90});
    B::Part(n, "Headboard", "Box", "DarkMetal", {0, 0.6f, -1.0f}, {1.0f, 0.9f, 0.05f});
}

void Wardrobe(Node* n) {
    B::Part(n, "Body", "Box", "DarkWood", {0, 1.0f, 0}, {1.0f, 2.0f, 0.6f});
    B::Part(n, "Top", "Box", "Wood", {0, 2.02f, 0}, {1.06f, 0.05f, 0.64f});
    // Doors hinge on their outer edges so an open animation can swing them.
    Node* left = B::Pivot(n, "DoorL", {-0.5f, 1.0f, 0.31f});
    B::Part(left, "Leaf", "Box", "Wood", {0.245f, 0, 0}, {0.48f, 1.9f, 0.03f});
    B::Part(left, "Handle", "Cylinder", "Metal", {0.44f, 0, 0.03f}, {0.025f, 0.2f, 0.025f});
    Node* right = B::Pivot(n, "DoorR", {0.5f, 1.0f, 0.31f});
    B::Part(right, "Leaf", "Box", "Wood", {-0.245f, 0, 0}, {0.48f, 1.9f, 0.03f});
    B::Part(right, "Handle", "Cylinder", "Metal", {-0.44f, 0, 0.03f}, {0.025f, 0.2f, 0.025f});
}

void Table(Node* n) {
    B::Part(n, "Top", "Box", "Wood", {0, 0.75f, 0}, {1.4f, 0.05f, 0.8f});
    Legs(n, 1.3f, 0.7f, 0.73f, 0.06f, "DarkWood");
}

void Chair(Node* n) {
    B::Part(n, "Seat", "Box", "Wood", {0, 0.45f, 0}, {0.45f, 0.05f, 0.45f});
    Legs(n, 0.42f, 0.42f, 0.43f, 0.04f, "DarkMetal");
    B::Part(n, "Back", "Box", "Wood", {0, 0.75f, -0.21f}, {0.45f, 0.5f, 0.04f}, {-8, 0, 0});
}

void Bookshelf(Node* n) {
    const float w = 1.0f, h = 1.9f, d = 0.35f;
    B::Part(n, "SideL", "Box", "DarkWood", {-w / 2, h / 2, 0}, {0.04f, h, d});
    B::Part(n, "SideR", "Box", "DarkWood", {w / 2, h / 2, 0}, {0.04f, h, d});
    B::Part(n, "Back", "Box", "DarkWood", {0, h / 2, -d / 2}, {w, h, 0.02f});
    const char* bookMaterials[] = {"Fabric", "Paint", "Sheet", "Wood", "LedRed"};
    for (int s = 0; s < 5; ++s) {
        float y = 0.05f + s * 0.45f;
        B::Part(n, "Shelf" + std::to_string(s), "Box", "DarkWood", {0, y, 0}, {w, 0.03f, d});
        if (s == 4) break;
        // Books of varied height and colour; a fixed pattern so every shelf reads the same each run.
        float x = -w / 2 + 0.05f;
        for (int b = 0; x < w / 2 - 0.12f; ++b) {
            float bw = 0.05f + 0.02f * ((b * 7 + s * 3) % 3);
            float bh = 0.25f + 0.04f * ((b * 5 + s) % 4);
            const char* m = bookMaterials[(b + s * 2) % 4];
            B::Part(n, "Book" + std::to_string(s) + "_" + std::to_string(b), "Box", m,
                    {x + bw / 2, y + 0.015f + bh / 2, 0.02f}, {bw * 0.9f, bh, d * 0.75f});
            x += bw;
        }
    }
}

void Generator(Node* n) {
    B::Part(n, "Body", "Box", "Paint", {0, 0.45f, 0}, {1.2f, 0.7f, 0.7f});
    B::Part(n, "Skid", "Box", "DarkMetal", {0, 0.05f, 0}, {1.3f, 0.1f, 0.8f});
    B::Part(n, "Tank", "Cylinder", "Metal", {-0.2f, 0.95f, 0}, {0.45f, 0.5f, 0.45f}, {0, 0, 90});
    B::Part(n, "Exhaust", "Cylinder", "DarkMetal", {0.45f, 1.05f, -0.2f}, {0.08f, 0.5f, 0.08f});
    B::Part(n, "Panel", "Box", "DarkMetal", {0.3f, 0.55f, 0.36f}, {0.4f, 0.3f, 0.02f});
    // Status lights: the game switches between idle and fault by their materials.
    B::Part(n, "LightIdle", "Sphere", "LedGreen", {0.2f, 0.6f, 0.375f}, {0.04f, 0.04f, 0.04f});
    B::Part(n, "LightFault", "Sphere", "LedRed", {0.4f, 0.6f, 0.375f}, {0.04f, 0.04f, 0.04f});
}

void CoffeeMachine(Node* n) {
    B::Part(n, "Base", "Box", "DarkMetal", {0, 0.03f, 0.02f}, {0.36f, 0.06f, 0.4f});
    B::Part(n, "Body", "Box", "DarkMetal", {0, 0.3f, -0.1f}, {0.36f, 0.6f, 0.2f});
    B::Part(n, "Head", "Box", "Metal", {0, 0.52f, 0.06f}, {0.36f, 0.14f, 0.22f});
    B::Part(n, "Spout", "Cylinder", "Metal", {0, 0.41f, 0.1f}, {0.04f, 0.08f, 0.04f});
    B::Part(n, "Cup", "Cylinder", "Ceramic", {0, 0.11f, 0.1f}, {0.08f, 0.1f, 0.08f});
    B::Part(n, "Coffee", "Cylinder", "Coffee", {0, 0.16f, 0.1f}, {0.07f, 0.005f, 0.07f});
    B::Part(n, "Light", "Sphere", "LedRed", {0.12f, 0.52f, 0.175f}, {0.025f, 0.025f, 0.025f});
}

void SurveillanceCamera(Node* n) {
    B::Part(n, "Mount", "Box", "DarkMetal", {0, 0, -0.05f}, {0.1f, 0.1f, 0.02f});
    B::Part(n, "Arm", "Cylinder", "DarkMetal", {0, -0.05f, 0.02f}, {0.03f, 0.1f, 0.03f});
    Node* head = B::Pivot(n, "Head", {0, -0.1f, 0.08f}, {20, 0, 0});
    B::Part(head, "Body", "Box", "Sheet", {0, 0, 0}, {0.12f, 0.1f, 0.26f});
    B::Part(head, "Lens", "Cylinder", "Rubber", {0, 0, 0.14f}, {0.07f, 0.03f, 0.07f}, {90, 0, 0});
    B::Part(head, "Led", "Sphere", "LedRed", {0.04f, 0.035f, 0.13f}, {0.015f, 0.015f, 0.015f});
}

void Door(Node* n, bool glass) {
    const char* frame = glass ? "Metal" : "DarkWood";
    B::Part(n, "FrameL", "Box", frame, {-0.48f, 1.07f, 0}, {0.06f, 2.14f, 0.12f});
    B::Part(n, "FrameR", "Box", frame, {0.48f, 1.07f, 0}, {0.06f, 2.14f, 0.12f});
    B::Part(n, "FrameTop", "Box", frame, {0, 2.11f, 0}, {1.02f, 0.06f, 0.12f});
    Node* hinge = B::Pivot(n, "Leaf", {-0.45f, 0, 0});
    if (glass) {
        B::Part(hinge, "Rim", "Box", "Metal", {0.45f, 1.05f, 0}, {0.9f, 0.06f, 0.04f});
        B::Part(hinge, "Pane", "Box", "Glass", {0.45f, 1.05f, 0}, {0.86f, 2.05f, 0.02f});
    } else {
        B::Part(hinge, "Panel", "Box", "Wood", {0.45f, 1.05f, 0}, {0.9f, 2.08f, 0.05f});
    }
    B::Part(hinge, "Handle", "Box", "Metal", {0.8f, 1.0f, 0.05f}, {0.12f, 0.025f, 0.03f});
}

void Pipe(Node* n) {
    // A crawlable duct along z: a ring of slats reads as hollow where a solid tube would not.
    for (int i = 0; i < 12; ++i) {
        float a = i * 30.0f;
        float rad = a * 3.14159265f / 180.0f;
        B::Part(n, "Slat" + std::to_string(i), "Box", "Metal",
                {std::sin(rad) * 0.4f, 0.4f + std::cos(rad) * 0.4f, 0}, {0.22f, 0.03f, 2.0f},
                {0, 0, -a});
    }
}

const std::map<std::string, std::function<void(Node*)>>& Builders() {
    static const std::map<std::string, std::function<void(Node*)>> builders = {
        {"Bed", Bed},
        {"Wardrobe", Wardrobe},
        {"Table", Table},
        {"Chair", Chair},
        {"Bookshelf", Bookshelf},
        {"Generator", Generator},
        {"CoffeeMachine", CoffeeMachine},
        {"Camera", SurveillanceCamera},
        {"Door", [](Node* n) { Door(n, false); }},
        {"GlassDoor", [](Node* n) { Door(n, true); }},
        {"Pipe", Pipe},
    };
    return builders;
}

}  // namespace

Node* FurnitureLook::Build(Node* furniture, const std::string& kind) {
    auto it = Builders().find(kind);
    if (it == Builders().end()) {
        Log::Error("no furniture look \"" + kind + "\" for " +
                   (furniture ? furniture->Path() : std::string("(none)")));
        return nullptr;
    }
    Node* look = Node::Create("Look", furniture);
    it->second(look);
    return look;
}

}  // namespace engine
