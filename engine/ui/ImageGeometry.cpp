#include "engine/ui/ImageGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine::ui {

namespace {
// Texture coordinates follow the position: uv.y runs from the top row down.
ImageVertex At(const Rect& rect, const Rect& uv, Vector2 p) {
    const float s = rect.width != 0 ? (p.x - rect.x) / rect.width : 0;
    const float t = rect.height != 0 ? (p.y - rect.y) / rect.height : 0;
    return {p, {uv.x + s * uv.width, uv.y + (1 - t) * uv.height}};
}

void Quad(const Rect& rect, const Rect& uv, const Rect& part, std::vector<ImageVertex>& out) {
    const ImageVertex v0 = At(rect, uv, {part.xMin(), part.yMin()});
    const ImageVertex v1 = At(rect, uv, {part.xMax(), part.yMin()});
    const ImageVertex v2 = At(rect, uv, {part.xMax(), part.yMax()});
    const ImageVertex v3 = At(rect, uv, {part.xMin(), part.yMax()});
    out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
}

Vector2 OnEdge(const Rect& rect, float radians) {
    const Vector2 c = rect.center();
    const float dx = std::cos(radians), dy = std::sin(radians);
    const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
    const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
    const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
    const float t = std::fmin(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

void Radial(const Rect& rect, const Rect& uv, const FillSettings& fill, float amount,
            std::vector<ImageVertex>& out) {
    static constexpr float kStart[4] = {-90, 0, 90, 180};  // Bottom, Right, Top, Left
    const float dir = fill.clockwise ? -1.0f : 1.0f;
    const float start = kStart[static_cast<int>(fill.origin)] * Mathf::Deg2Rad;
    const float sweep = amount * 2 * Mathf::PI;
    // Corners split the sweep so every triangle's outer edge lies on one side of the rect.
    const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
    const float corners[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw),
                              std::atan2(-hh, hw)};
    std::vector<float> steps{0};
    for (int lap = 0; lap < 2; ++lap) {
        for (float corner : corners) {
            float rel = std::fmod((corner - start) * dir + 4 * Mathf::PI, 2 * Mathf::PI) +
                        lap * 2 * Mathf::PI;
            if (rel > 1e-6f && rel < sweep - 1e-6f) steps.push_back(rel);
        }
    }
    steps.push_back(sweep);
    std::sort(steps.begin(), steps.end());
    const ImageVertex centre = At(rect, uv, rect.center());
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        const ImageVertex p0 = At(rect, uv, OnEdge(rect, start + dir * steps[i]));
        const ImageVertex p1 = At(rect, uv, OnEdge(rect, start + dir * steps[i + 1]));
        out.insert(out.end(), {centre, p0, p1});
    }
}
}  // namespace

void ImageGeometry::BuildSliced(const Rect& rect, const Rect& uv, const SliceBorder& border,
                                Vector2 spriteSize, std::vector<ImageVertex>& out) {
    if (spriteSize.x <= 0 || spriteSize.y <= 0) return;
    const float sx =
        border.left + border.right > rect.width ? rect.width / (border.left + border.right) : 1.0f;
    const float sy = border.bottom + border.top > rect.height
                         ? rect.height / (border.bottom + border.top)
                         : 1.0f;
    const float xs[4] = {rect.x, rect.x + border.left * sx, rect.xMax() - border.right * sx,
                         rect.xMax()};
    const float ys[4] = {rect.y, rect.y + border.bottom * sy, rect.yMax() - border.top * sy,
                         rect.yMax()};
    // Texture coordinates at the same cuts, v running down from the top row.
    const float us[4] = {uv.x, uv.x + uv.width * border.left / spriteSize.x,
                         uv.x + uv.width * (1 - border.right / spriteSize.x), uv.x + uv.width};
    const float vs[4] = {uv.y + uv.height, uv.y + uv.height * (1 - border.bottom / spriteSize.y),
                         uv.y + uv.height * border.top / spriteSize.y, uv.y};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            const ImageVertex v0{{xs[i], ys[j]}, {us[i], vs[j]}};
            const ImageVertex v1{{xs[i + 1], ys[j]}, {us[i + 1], vs[j]}};
            const ImageVertex v2{{xs[i + 1], ys[j + 1]}, {us[i + 1], vs[j + 1]}};
            const ImageVertex v3{{xs[i], ys[j + 1]}, {us[i], vs[j + 1]}};
            out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
        }
    }
}

void ImageGeometry::Build(const Rect& rect, const Rect& uv, const FillSettings& fill,
                          std::vector<ImageVertex>& out) {
    const float amount = Mathf::Clamp01(fill.amount);
    switch (fill.method) {
        case FillMethod::None: Quad(rect, uv, rect, out); return;
        case FillMethod::Horizontal: {
            if (amount <= 0) return;
            const float w = rect.width * amount;
            const float x = fill.origin == FillOrigin::Right ? rect.xMax() - w : rect.x;
            Quad(rect, uv, Rect(x, rect.y, w, rect.height), out);
            return;
        }
        case FillMethod::Vertical: {
            if (amount <= 0) return;
            const float h = rect.height * amount;
            const float y = fill.origin == FillOrigin::Top ? rect.yMax() - h : rect.y;
            Quad(rect, uv, Rect(rect.x, y, rect.width, h), out);
            return;
        }
        case FillMethod::Radial360:
            if (amount <= 0) return;
            if (amount >= 1) {
                Quad(rect, uv, rect, out);
                return;
            }
            Radial(rect, uv, fill, amount, out);
            return;
    }
}

}  // namespace engine::ui
