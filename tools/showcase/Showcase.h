#pragma once
// A dark dormitory room built from shapes: every furniture look, a few figures in different poses,
// flickering lights, a surveillance camera and the screen passes. Used to look at the renderer
// before the authored building exists, by the screenshot tests and by the frame benchmark.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Node;
class Camera;
}  // namespace engine

class Showcase {
public:
    struct Scene {
        engine::Node* root = nullptr;
        engine::Node* player = nullptr;  // camera node at head height; the flashlight is its child
        engine::Camera* playerCamera = nullptr;
        engine::Node* flashlight = nullptr;
        engine::Camera* surveillance = nullptr;  // renders into a texture when asked
        std::vector<engine::Node*> figures;
        std::uint32_t fogMaterial = 0, monitorMaterial = 0, darkLightMaterial = 0, blurMaterial = 0,
                      skyMaterial = 0;
    };
    // Needs a current RenderServer. The figures' identifiers pick their looks.
    static Scene Build(const std::vector<std::string>& identifiers = {"Ada", "Mei", "Rin", "Yue"});
};
