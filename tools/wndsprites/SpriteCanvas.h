#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A square RGBA picture painted with shapes given as inside tests in unit coordinates (0,0
// bottom-left, 1,1 top-right), 4x4 samples a pixel for soft edges. Deterministic, so the
// committed PNGs can be remade byte for byte.
class SpriteCanvas {
public:
    using Shape = std::function<bool(float x, float y)>;
    struct Point {
        float x, y;
    };

    explicit SpriteCanvas(int size);
    // Lays colour over what is there, as much as the shape covers each pixel.
    void Paint(const Shape& shape, std::uint8_t r = 255, std::uint8_t g = 255, std::uint8_t b = 255,
               std::uint8_t a = 255);
    // Clears what the shape covers.
    void Erase(const Shape& shape);
    bool SavePng(const std::string& file) const;

    static Shape Disc(float cx, float cy, float radius);
    static Shape Ring(float cx, float cy, float inner, float outer);
    static Shape Box(float x0, float y0, float x1, float y1);
    static Shape Polygon(std::vector<Point> points);
    static Shape Segment(Point a, Point b, float halfWidth);
    static Shape Union(std::vector<Shape> shapes);

private:
    float Coverage(const Shape& shape, int px, int py) const;
    int size_;
    std::vector<std::uint8_t> rgba_;
};
