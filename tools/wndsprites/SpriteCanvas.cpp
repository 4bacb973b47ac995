/*
 * Turns inside tests into pixels. Paint and Erase walk the whole square, ask Coverage what share
 * of each pixel a shape holds, and blend into or thin out the one RGBA buffer that SavePng writes.
 * The static factories return closures holding their own copies of the parameters, so a shape can
 * outlive the arguments it was built from. Calls act in order, each on what the earlier ones left.
 */
#include "tools/wndsprites/SpriteCanvas.h"

#include <stb/stb_image_write.h>
#include <algorithm>
#include <cmath>

SpriteCanvas::SpriteCanvas(int size) : size_(size), rgba_(static_cast<size_t>(size) * size * 4) {}

float SpriteCanvas::Coverage(const Shape& shape, int px, int py) const {
    constexpr int kSub = 4;
    int hits = 0;
    for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
            // Samples sit at the centres of a 4x4 grid: at size 128, pixel 0 is tested first at x
            // = 0.125 / 128.
            const float x = (px + (sx + 0.5f) / kSub) / size_;
            // Row 0 is the top of the picture while shapes count y upwards, hence the flip.
            const float y = 1 - (py + (sy + 0.5f) / kSub) / size_;
            hits += shape(x, y);
        }
    return static_cast<float>(hits) / (kSub * kSub);
}

void SpriteCanvas::Paint(const Shape& shape, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                         std::uint8_t a) {
    for (int py = 0; py < size_; ++py)
        for (int px = 0; px < size_; ++px) {
            const float k = Coverage(shape, px, py) * a / 255.0f;
            // Leaving here also keeps out above zero for the division below.
            if (k <= 0) continue;
            std::uint8_t* p = &rgba_[(static_cast<size_t>(py) * size_ + px) * 4];
            // Colours are stored unmultiplied, so each is weighted by its alpha and divided by the
            // total. White at alpha 150 on an empty pixel stays 255 with alpha 150.
            const float under = p[3] / 255.0f, out = k + under * (1 - k);
            const std::uint8_t src[3] = {r, g, b};
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<std::uint8_t>(
                    std::lround((src[c] * k + p[c] * under * (1 - k)) / out));
            p[3] = static_cast<std::uint8_t>(std::lround(out * 255));
        }
}

void SpriteCanvas::Erase(const Shape& shape) {
    for (int py = 0; py < size_; ++py)
        for (int px = 0; px < size_; ++px) {
            std::uint8_t* p = &rgba_[(static_cast<size_t>(py) * size_ + px) * 4];
            p[3] = static_cast<std::uint8_t>(std::lround(p[3] * (1 - Coverage(shape, px, py))));
        }
}

bool SpriteCanvas::SavePng(const std::string& file) const {
    return stbi_write_png(file.c_str(), size_, size_, 4, rgba_.data(), size_ * 4) != 0;
}

SpriteCanvas::Shape SpriteCanvas::Disc(float cx, float cy, float radius) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) <= radius; };
}

SpriteCanvas::Shape SpriteCanvas::Ring(float cx, float cy, float inner, float outer) {
    return [=](float x, float y) {
        const float d = std::hypot(x - cx, y - cy);
        return d >= inner && d <= outer;
    };
}

SpriteCanvas::Shape SpriteCanvas::Box(float x0, float y0, float x1, float y1) {
    return [=](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
}

SpriteCanvas::Shape SpriteCanvas::Polygon(std::vector<Point> points) {
    return [points = std::move(points)](float x, float y) {
        bool in = false;
        // j trails i and starts on the last point, which closes the outline.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Point a = points[i], b = points[j];
            // Even-odd crossing test; the first half rules out level edges, so b.y - a.y is never
            // zero.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    };
}

SpriteCanvas::Shape SpriteCanvas::Segment(Point a, Point b, float halfWidth) {
    return [=](float x, float y) {
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float len2 = dx * dx + dy * dy;
        // The clamp gives round ends, and a zero-length segment becomes a disc.
        const float t =
            len2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0f, 1.0f) : 0;
        return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy)) <= halfWidth;
    };
}

SpriteCanvas::Shape SpriteCanvas::Union(std::vector<Shape> shapes) {
    return [shapes = std::move(shapes)](float x, float y) {
        return std::any_of(shapes.begin(), shapes.end(), [&](const Shape& s) { return s(x, y); });
    };
}
