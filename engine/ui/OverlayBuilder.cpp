/*
 * Transforms triangles to screen pixels, flips them to y down and appends them to the draw list,
 * extending the last command where it can.
 */
#include "engine/ui/OverlayBuilder.h"

#include "engine/math/Mathf.h"

namespace engine::ui {

void OverlayBuilder::Triangles(RenderId texture, const Affine2D& toScreen,
                               const ImageVertex* vertices, std::size_t count, Color color) {
    if (count == 0 || color.a <= 0) return;
    // A command that carries a clip is never extended, even for the same texture, because these
    // triangles would be clipped with it.
    if (list_.commands.empty() || list_.commands.back().texture != texture ||
        list_.commands.back().clip) {
        DrawCommand2D cmd;
        cmd.texture = texture;
        cmd.firstIndex = static_cast<std::uint32_t>(list_.indices.size());
        list_.commands.push_back(cmd);
    }
    // Clamping first keeps an out-of-range channel from wrapping in the 8-bit cast; 0.2 becomes
    // 51.
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f));
    };
    const std::uint8_t r = byte(color.r), g = byte(color.g), b = byte(color.b), a = byte(color.a);
    for (std::size_t i = 0; i < count; ++i) {
        const Vector2 p = toScreen.Apply(vertices[i].position);
        // The index is taken before the push, so it equals the new vertex's slot.
        list_.indices.push_back(static_cast<std::uint32_t>(list_.vertices.size()));
        list_.vertices.push_back(
            {p.x, screenHeight_ - p.y, vertices[i].uv.x, vertices[i].uv.y, r, g, b, a});
    }
    list_.commands.back().indexCount += static_cast<std::uint32_t>(count);
}

}  // namespace engine::ui
