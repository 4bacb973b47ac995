#include "units/FigureLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShapeBuilder.h"
#include "units/FigurePoser.h"

namespace {

std::uint32_t Hash(const std::string& s) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// Hue in [0,1) to a muted colour: uniforms in a dark building should not glow.
engine::Color Hue(float h, float sat, float val) {
    float r = std::abs(h * 6 - 3) - 1, g = 2 - std::abs(h * 6 - 2), b = 2 - std::abs(h * 6 - 4);
    auto mix = [&](float c) { return val * (1 - sat + sat * std::min(std::max(c, 0.0f), 1.0f)); };
    return {mix(r), mix(g), mix(b), 1};
}

float Unit(std::uint32_t h, int shift) { return static_cast<float>((h >> shift) & 0xFF) / 255.0f; }

}  // namespace

FigureLook::Style FigureLook::StyleFor(const std::string& identifier) {
    std::uint32_t h = Hash(identifier), g = Hash(identifier + "#");
    Style s;
    s.height = 0.9f + 0.2f * Unit(h, 0);
    s.build = 0.85f + 0.3f * Unit(h, 8);
    s.hair = static_cast<int>((h >> 16) % 4);
    s.skirt = ((h >> 18) & 3) != 0;
    s.uniform = Hue(Unit(g, 0), 0.55f, 0.25f + 0.3f * Unit(g, 8));
    s.accent = Hue(Unit(g, 16), 0.7f, 0.6f);
    static const engine::Color hairs[] = {{0.05f, 0.04f, 0.04f, 1}, {0.25f, 0.14f, 0.07f, 1},
                                          {0.55f, 0.45f, 0.3f, 1},  {0.5f, 0.5f, 0.55f, 1},
                                          {0.35f, 0.05f, 0.08f, 1}, {0.1f, 0.1f, 0.25f, 1}};
    s.hair_colour = hairs[(g >> 24) % 6];
    float tone = Unit(h, 24);
    s.skin = {0.85f - 0.25f * tone, 0.72f - 0.25f * tone, 0.62f - 0.22f * tone, 1};
    s.eyes = Hue(Unit(g, 4), 0.8f, 1.0f);
    return s;
}

std::string FigureLook::HaloMaterial(const std::string& identifier) { return "Halo/" + identifier; }

engine::Node* FigureLook::Build(engine::Node* parent, const std::string& identifier) {
    const Style s = StyleFor(identifier);
    const std::string key = "Figure/" + identifier + "/";
    auto part = [&](engine::Node* p, const std::string& name, const std::string& mesh,
                    const std::string& mat, engine::Color c, engine::Vector3 pos,
                    engine::Vector3 scale, engine::Vector3 euler = engine::Vector3::zero(),
                    const char* shader = "Standard") {
        return engine::ShapeBuilder::Tinted(p, name, mesh, key + mat, shader, c, pos, scale, euler);
    };
    using B = engine::ShapeBuilder;
    engine::Node* root = engine::Node::Create("Figure", parent);
    root->SetLocalScale({s.height, s.height, s.height});
    const float w = s.build;

    engine::Node* hips = B::Pivot(root, "Hips", {0, 0.9f, 0});
    engine::Node* spine = B::Pivot(hips, "Spine", {0, 0.05f, 0});
    part(spine, "Torso", "Capsule", "Uniform", s.uniform, {0, 0.25f, 0}, {0.34f * w, 0.27f, 0.2f});
    part(spine, "Collar", "Box", "Accent", s.accent, {0, 0.46f, 0.07f}, {0.16f, 0.05f, 0.04f},
         {-20, 0, 0});
    engine::Node* head = B::Pivot(spine, "Head", {0, 0.52f, 0});
    part(head, "Neck", "Cylinder", "Skin", s.skin, {0, 0.02f, 0}, {0.08f, 0.08f, 0.08f});
    part(head, "Skull", "Sphere", "Skin", s.skin, {0, 0.14f, 0}, {0.2f, 0.24f, 0.21f});
    // Dark sockets with a small glowing point in each: the face reads as wrong in the dark.
    for (int side = -1; side <= 1; side += 2) {
        const std::string lr = side < 0 ? "L" : "R";
        part(head, "Socket" + lr, "Sphere", "Socket", {0.03f, 0.01f, 0.01f, 1},
             {side * 0.045f, 0.16f, 0.092f}, {0.05f, 0.038f, 0.03f});
        part(head, "Eye" + lr, "Sphere", "Eyes", s.eyes, {side * 0.045f, 0.16f, 0.104f},
             {0.014f, 0.014f, 0.01f}, {}, "Unlit");
    }
    part(head, "Mouth", "Sphere", "Mouth", {0.08f, 0.0f, 0.0f, 1}, {0, 0.085f, 0.095f},
         {0.05f, 0.012f, 0.025f});
    part(head, "HairCap", "Sphere", "Hair", s.hair_colour, {0, 0.19f, -0.015f},
         {0.22f, 0.2f, 0.22f});
    switch (s.hair) {
        case 1:
            part(head, "HairLong", "Box", "Hair", s.hair_colour, {0, 0.02f, -0.08f},
                 {0.22f, 0.36f, 0.07f});
            break;
        case 2:
            part(head, "Bun", "Sphere", "Hair", s.hair_colour, {0, 0.3f, -0.07f},
                 {0.1f, 0.1f, 0.1f});
            break;
        case 3:
            part(head, "TailL", "Capsule", "Hair", s.hair_colour, {-0.13f, 0.08f, -0.04f},
                 {0.05f, 0.12f, 0.05f}, {0, 0, 15});
            part(head, "TailR", "Capsule", "Hair", s.hair_colour, {0.13f, 0.08f, -0.04f},
                 {0.05f, 0.12f, 0.05f}, {0, 0, -15});
            break;
        default: break;
    }
    for (int side = -1; side <= 1; side += 2) {
        const std::string lr = side < 0 ? "L" : "R";
        engine::Node* arm = B::Pivot(spine, "Arm" + lr, {side * 0.2f * w, 0.44f, 0});
        part(arm, "Upper", "Capsule", "Uniform", s.uniform, {0, -0.14f, 0}, {0.08f, 0.15f, 0.08f});
        engine::Node* fore = B::Pivot(arm, "Forearm" + lr, {0, -0.28f, 0});
        part(fore, "Lower", "Capsule", "Skin", s.skin, {0, -0.12f, 0}, {0.065f, 0.13f, 0.065f});
        engine::Node* leg = B::Pivot(hips, "Leg" + lr, {side * 0.09f * w, 0, 0});
        part(leg, "Thigh", "Capsule", s.skirt ? "Skin" : "Uniform", s.skirt ? s.skin : s.uniform,
             {0, -0.21f, 0}, {0.11f, 0.22f, 0.11f});
        engine::Node* knee = B::Pivot(leg, "Knee" + lr, {0, -0.42f, 0});
        part(knee, "Shin", "Capsule", "Skin", s.skin, {0, -0.2f, 0}, {0.09f, 0.21f, 0.09f});
        part(knee, "Shoe", "Box", "Shoes", {0.06f, 0.05f, 0.05f, 1}, {0, -0.43f, 0.04f},
             {0.09f, 0.06f, 0.18f});
    }
    if (s.skirt)
        part(hips, "Skirt", "Cylinder", "Accent", s.accent, {0, -0.08f, 0},
             {0.36f * w, 0.22f, 0.3f});
    else
        part(hips, "Belt", "Box", "Accent", s.accent, {0, 0.0f, 0}, {0.3f * w, 0.06f, 0.2f});
    // The halo lies flat above the head.
    engine::Node* halo = B::Pivot(head, "Halo", {0, 0.38f, 0}, {90, 0, 0});
    halo->SetLocalScale({0.32f, 0.32f, 1});
    halo->AddComponent<engine::MeshRenderer>("Quad", HaloMaterial(identifier), "Halo",
                                             engine::Color{1.0f, 0.85f, 0.45f, 1});
    root->AddComponent<FigurePoser>();
    return root;
}
