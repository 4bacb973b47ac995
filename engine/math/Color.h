/*
 * A small colour value type with named constants and channel-wise arithmetic; blending, parsing
 * and comparison are defined out of line.
 */
#pragma once
#include <string>

namespace engine {

// Linear float RGBA.
struct Color {
    // A default colour is opaque black, since alpha starts at 1.
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }

    static Color Lerp(Color a, Color b, float t);
    // "#RRGGBB" or "#RRGGBBAA"; false on anything else.
    static bool FromHtml(const std::string& text, Color& out);

    // Scales alpha too: white() * 0.5f is half transparent, not just darker.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    // Sums are not clamped, so white() + white() holds 2 in each channel, alpha included.
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    bool operator==(Color o) const;
    bool operator!=(Color o) const { return !(*this == o); }
};

}  // namespace engine
