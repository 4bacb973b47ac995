#pragma once
// The triangles of an image in its own rect: whole, or cut by a fill amount (horizontal,
// vertical, or radial around the centre).
#include <vector>

#include "engine/math/Rect.h"

namespace engine::ui {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Horizontal: Left/Right; vertical: Bottom/Top; radial: where the sweep starts.
enum class FillOrigin { Bottom, Right, Top, Left };

struct ImageVertex {
    Vector2 position;  // the image's local space, y up
    Vector2 uv;        // v = 0 at the top row of the texture
};

struct FillSettings {
    FillMethod method = FillMethod::None;
    FillOrigin origin = FillOrigin::Left;
    float amount = 1;       // clamped to [0, 1]
    bool clockwise = true;  // radial only
};

// Widths of a sprite's edges that must not stretch, in sprite pixels.
struct SliceBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool Empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

class ImageGeometry {
public:
    // Appends triangles (three vertices each). `uv` is the sprite's part of its texture.
    static void Build(const Rect& rect, const Rect& uv, const FillSettings& fill,
                      std::vector<ImageVertex>& out);
    // Nine quads: corners keep their size (one canvas unit per sprite pixel), edges stretch one
    // way, the centre both. A rect smaller than the corners shrinks them in proportion.
    static void BuildSliced(const Rect& rect, const Rect& uv, const SliceBorder& border,
                            Vector2 spriteSize, std::vector<ImageVertex>& out);
};

}  // namespace engine::ui
