/*
 * Blends, parses and compares colours.
 */
#include "engine/math/Color.h"

#include <cmath>
#include <cstdlib>

#include "engine/math/Mathf.h"

namespace engine {

Color Color::Lerp(Color a, Color b, float t) {
    // Clamped, so the result never goes past a or b.
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

bool Color::FromHtml(const std::string& text, Color& out) {
    // "#" plus six or eight digits; out is left untouched on failure.
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    auto byte = [&](size_t at) {
        // Two hex digits become 0 to 1: "80" is 128 / 255, about 0.502.
        return std::strtol(text.substr(at, 2).c_str(), nullptr, 16) / 255.0f;
    };
    out = {byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) : 1.0f};
    return true;
}

// Compares within 1e-5 per channel to absorb float rounding.
bool Color::operator==(Color o) const {
    return std::fabs(r - o.r) < 1e-5f && std::fabs(g - o.g) < 1e-5f && std::fabs(b - o.b) < 1e-5f &&
           std::fabs(a - o.a) < 1e-5f;
}

}  // namespace engine
