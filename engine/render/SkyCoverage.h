#pragma once
// What of a view the sky can still show through once the opaque boxes are drawn. The sky goes
// last, at the far plane, but a software rasteriser depth-tests every pixel it is drawn over, even
// in a closed room: so it is drawn over these rectangles only. Kept from view to view for its memory.
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class SkyCoverage {
public:
    // Rows are worked out together in bands of this many; across a band coverage is exact.
    static constexpr int kBand = 8;

    void Reset(const glm::mat4& viewProj, int width, int height);
    // An opaque unit box drawn through model and seen from eyeLocal, the eye in the box's own
    // space: its faces turned to the eye are the ones the rasteriser keeps.
    void AddBox(const glm::mat4& model, const glm::vec3& eyeLocal);
    // Pixel rectangles (x0, y0, x1, y1; ends exclusive, rows up from the bottom as in clip space)
    // that hold every pixel, and every sample of it, no face covers. Empty: nothing of the sky shows.
    const std::vector<glm::ivec4>& Open();

private:
    void AddFace(const glm::vec4 (&corners)[4]);

    glm::mat4 viewProj_{1};
    int width_ = 0, height_ = 0, bands_ = 0;
    std::vector<std::vector<glm::ivec2>> covered_;  // per band: columns first to last covered
    std::vector<glm::vec2> low_,
        high_;  // per band: where a face crosses its lowest and highest line
    struct Rect {
        glm::ivec4 r;
        long needed;  // open pixels inside it
    };
    std::vector<Rect> open_, still_;
    std::vector<glm::ivec4> rects_;
};

}  // namespace engine
