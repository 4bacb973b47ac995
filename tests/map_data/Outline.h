#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Node.h"
#include "engine/math/Vector2.h"
#include "map/AreaPoint.h"

// Plan-view geometry of area outlines for the map checks: strict tests, where a point on an edge
// is in neither area, so rooms that share a wall never overlap.
namespace outline {

using engine::Vector2;

inline std::vector<Vector2> WorldOutline(const AreaPoint* a) {
    std::vector<Vector2> out;
    const engine::Vector3 o = a->node()->position();
    for (const Vector2& p : a->points) out.push_back({o.x + p.x, o.z + p.y});
    return out;
}

inline float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Edges that cross each other's interiors; touching along a shared wall does not count.
inline bool ProperCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    const float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    const float e = 1e-4f;
    return ((d1 > e && d2 < -e) || (d1 < -e && d2 > e)) &&
           ((d3 > e && d4 < -e) || (d3 < -e && d4 > e));
}

inline bool StrictlyInside(Vector2 p, const std::vector<Vector2>& poly) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vector2 a = poly[i], b = poly[j];
        // On an edge is not inside.
        if (std::fabs(Cross(a, b, p)) < 1e-4f && std::min(a.x, b.x) - 1e-4f <= p.x &&
            p.x <= std::max(a.x, b.x) + 1e-4f && std::min(a.y, b.y) - 1e-4f <= p.y &&
            p.y <= std::max(a.y, b.y) + 1e-4f)
            return false;
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

inline Vector2 Centroid(const std::vector<Vector2>& poly) {
    Vector2 c;
    for (const Vector2& p : poly) c = c + p;
    return c * (1.0f / poly.size());
}

inline bool Overlap(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            if (ProperCross(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()])) return true;
    for (const Vector2& p : a)
        if (StrictlyInside(p, b)) return true;
    for (const Vector2& p : b)
        if (StrictlyInside(p, a)) return true;
    return StrictlyInside(Centroid(a), b) || StrictlyInside(Centroid(b), a);
}

// The area whose floor a walker at p stands on, by a strict plan test; none on a shared edge.
inline AreaPoint* AreaAt(engine::Vector3 p, const std::vector<AreaPoint*>& areas) {
    for (AreaPoint* a : areas)
        if (std::fabs(p.y - a->height) < 1 && StrictlyInside({p.x, p.z}, WorldOutline(a))) return a;
    return nullptr;
}

}  // namespace outline
