#include "engine/render/SkyCoverage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Room, in pixels, for rounding that differs from the rasteriser's. Coverage is worked out for the
// whole square of each pixel, so every sample of a multisampled one is inside it too.
constexpr float kSlack = 0.5f;

// Keeps the part of a convex polygon (clip space) where dot(plane, p) >= 0.
int ClipAgainst(const glm::vec4* in, int n, const glm::vec4& plane, glm::vec4* out) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const glm::vec4& a = in[i];
        const glm::vec4& b = in[(i + 1) % n];
        const float da = glm::dot(plane, a), db = glm::dot(plane, b);
        if (da >= 0) out[m++] = a;
        if ((da >= 0) != (db >= 0)) out[m++] = a + (b - a) * (da / (da - db));
    }
    return m;
}

}  // namespace

void SkyCoverage::Reset(const glm::mat4& viewProj, int width, int height) {
    viewProj_ = viewProj;
    width_ = width;
    height_ = height;
    bands_ = (height + kBand - 1) / kBand;
    if (static_cast<int>(covered_.size()) < bands_) covered_.resize(bands_);
    for (int b = 0; b < bands_; ++b) covered_[b].clear();
    low_.resize(bands_);
    high_.resize(bands_);
}

void SkyCoverage::AddBox(const glm::mat4& model, const glm::vec3& eyeLocal) {
    const glm::mat4 toClip = viewProj_ * model;
    // The box's corners, from which each face takes its four.
    glm::vec4 corner[8];
    for (int i = 0; i < 8; ++i)
        corner[i] =
            toClip * glm::vec4(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f, 1);
    for (int axis = 0; axis < 3; ++axis)
        for (const int side : {1, 0}) {
            // Faces turned away or seen edge on are culled.
            if (side ? eyeLocal[axis] <= 0.5f : eyeLocal[axis] >= -0.5f) continue;
            const int bit = 1 << axis, u = 1 << (axis + 1) % 3, v = 1 << (axis + 2) % 3;
            const int base = side ? bit : 0;
            const glm::vec4 face[4] = {corner[base], corner[base | u], corner[base | u | v],
                                       corner[base | v]};
            AddFace(face);
        }
}

void SkyCoverage::AddFace(const glm::vec4 (&corners)[4]) {
    // Only what lies between the near plane and just short of the far one is drawn at a depth the
    // sky cannot pass.
    glm::vec4 nearSide[8], inside[8];
    int n = ClipAgainst(corners, 4, {0, 0, 1, 1}, nearSide);
    n = ClipAgainst(nearSide, n, {0, 0, -1, 1 - 1e-5f}, inside);
    if (n < 3) return;
    glm::vec2 p[8];
    float bottom = std::numeric_limits<float>::max(), top = std::numeric_limits<float>::lowest();
    for (int i = 0; i < n; ++i) {
        p[i] = {(inside[i].x / inside[i].w * 0.5f + 0.5f) * static_cast<float>(width_),
                (inside[i].y / inside[i].w * 0.5f + 0.5f) * static_cast<float>(height_)};
        bottom = std::min(bottom, p[i].y);
        top = std::max(top, p[i].y);
    }
    // A band is inside the face where its lowest line (half a pixel of slack under it) and its
    // highest (as much over) both are: the face is convex.
    auto lowLine = [](int b) { return static_cast<float>(b * kBand) - kSlack; };
    auto highLine = [&](int b) {
        return static_cast<float>(std::min((b + 1) * kBand, height_)) + kSlack;
    };
    const int from = std::max(0, static_cast<int>(std::ceil((bottom + kSlack) / kBand)));
    int to = std::min(bands_ - 1, static_cast<int>(std::floor((top + kSlack) / kBand)));
    while (to >= from && highLine(to) > top) --to;
    if (from > to) return;
    const glm::vec2 none(std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest());
    std::fill(low_.begin() + from, low_.begin() + to + 1, none);
    std::fill(high_.begin() + from, high_.begin() + to + 1, none);
    auto widen = [](glm::vec2& span, float x) {
        span.x = std::min(span.x, x);
        span.y = std::max(span.y, x);
    };
    for (int i = 0; i < n; ++i) {
        glm::vec2 a = p[i], c = p[(i + 1) % n];
        if (a.y > c.y) std::swap(a, c);
        if (a.y == c.y)
            continue;  // a line along a flat edge meets the edges on either side at its ends
        const float slope = (c.x - a.x) / (c.y - a.y);
        const int b0 = std::max(from, static_cast<int>(std::floor((a.y + kSlack) / kBand)) - 1);
        const int b1 = std::min(to, static_cast<int>(std::ceil((c.y + kSlack) / kBand)));
        for (int b = b0; b <= b1; ++b) {
            const float yl = lowLine(b), yh = highLine(b);
            if (yl >= a.y && yl <= c.y) widen(low_[b], a.x + (yl - a.y) * slope);
            if (yh >= a.y && yh <= c.y) widen(high_[b], a.x + (yh - a.y) * slope);
        }
    }
    for (int b = from; b <= to; ++b) {
        const float left = std::max(low_[b].x, high_[b].x) + kSlack,
                    right = std::min(low_[b].y, high_[b].y) - kSlack;
        if (!(left < right)) continue;
        const int first = std::max(0, static_cast<int>(std::ceil(left)));
        const int last = std::min(width_, static_cast<int>(std::floor(right))) - 1;
        if (first <= last) covered_[b].push_back({first, last});
    }
}

const std::vector<glm::ivec4>& SkyCoverage::Open() {
    // Open columns of a band continue a rectangle from the band below when that adds little sky
    // that is not needed, so a seam down the screen is one rectangle rather than one a band.
    open_.clear();
    rects_.clear();
    for (int b = 0; b < bands_; ++b) {
        const int y0 = b * kBand, y1 = std::min(y0 + kBand, height_);
        // Rectangles reaching into this band already, old or new, are not drawn over twice.
        auto overlapsTaken = [&](int x0, int x1, const Rect* except) {
            for (const Rect& o : open_)
                if (&o != except && o.r.w == y1 && o.r.x < x1 && x0 < o.r.z) return true;
            return false;
        };
        auto gap = [&](int x0, int x1) {
            for (const Rect& o : open_)
                if (o.r.w == y1) {
                    if (o.r.x <= x0 && o.r.z > x0) x0 = o.r.z;
                    if (o.r.z >= x1 && o.r.x < x1) x1 = o.r.x;
                }
            if (x0 >= x1) return;
            const long needed = static_cast<long>(x1 - x0) * (y1 - y0);
            for (Rect& o : open_) {
                if (o.r.w != y0) continue;  // ends lower down, or already taken on in this band
                const int left = std::min(o.r.x, x0), right = std::max(o.r.z, x1);
                if (static_cast<long>(right - left) * (y1 - o.r.y) >
                        (o.needed + needed) * 3 / 2 + kBand * kBand ||
                    overlapsTaken(left, right, &o))
                    continue;
                o.r = {left, o.r.y, right, y1};
                o.needed += needed;
                return;
            }
            open_.push_back({{x0, y0, x1, y1}, needed});
        };
        std::vector<glm::ivec2>& spans = covered_[b];
        std::sort(spans.begin(), spans.end(),
                  [](const glm::ivec2& a, const glm::ivec2& c) { return a.x < c.x; });
        int x = 0;
        for (const glm::ivec2& s : spans) {
            gap(x, s.x);
            x = std::max(x, s.y + 1);
        }
        gap(x, width_);
        still_.clear();
        for (const Rect& o : open_) {
            if (o.r.w == y1)
                still_.push_back(o);
            else
                rects_.push_back(o.r);
        }
        open_.swap(still_);
    }
    for (const Rect& o : open_) rects_.push_back(o.r);
    return rects_;
}

}  // namespace engine
