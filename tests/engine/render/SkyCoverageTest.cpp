// The sky is drawn only over what SkyCoverage leaves open: any pixel (or sample) no box covers
// must lie in one of its rectangles, or the clear colour would show through in place of the sky.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/SkyCoverage.h"

using namespace engine;

namespace {

struct Box {
    glm::vec3 centre, size;
    float yaw = 0, roll = 0;
    glm::mat4 Model() const {
        glm::mat4 m = glm::translate(glm::mat4(1), centre);
        m = glm::rotate(m, glm::radians(yaw), {0, 1, 0});
        m = glm::rotate(m, glm::radians(roll), {0, 0, 1});
        return glm::scale(m, size);
    }
};

struct Scene {
    const char* name;
    glm::vec3 eye, target;
    float roll, nearClip, farClip;
    int width, height;
    std::vector<Box> boxes;
    float mostOpen;  // share of the view the rectangles may take, at most
};

// A room 10 x 3 x 12 of slabs 0.2 thick; with a window, the wall ahead has a 2 x 1 hole.
std::vector<Box> Room(bool window) {
    std::vector<Box> b = {{{0, -0.1f, 6}, {10.4f, 0.2f, 12.4f}},
                          {{0, 3.1f, 6}, {10.4f, 0.2f, 12.4f}},
                          {{-5.1f, 1.5f, 6}, {0.2f, 3, 12}},
                          {{5.1f, 1.5f, 6}, {0.2f, 3, 12}},
                          {{0, 1.5f, -0.1f}, {10, 3, 0.2f}}};
    if (!window) {
        b.push_back({{0, 1.5f, 12.1f}, {10, 3, 0.2f}});
    } else {
        b.push_back({{-3, 1.5f, 12.1f}, {4, 3, 0.2f}});  // left of the hole
        b.push_back({{3, 1.5f, 12.1f}, {4, 3, 0.2f}});   // right of it
        b.push_back({{0, 0.5f, 12.1f}, {2, 1, 0.2f}});   // below
        b.push_back({{0, 2.5f, 12.1f}, {2, 1, 0.2f}});   // above
    }
    return b;
}

void PrintTo(const Scene& s, std::ostream* os) { *os << s.name; }

glm::mat4 ViewProj(const Scene& s) {
    glm::vec3 up = glm::vec3(glm::rotate(glm::mat4(1), glm::radians(s.roll), s.target - s.eye) *
                             glm::vec4(0, 1, 0, 0));
    return glm::perspectiveLH_NO(glm::radians(60.0f), float(s.width) / s.height, s.nearClip,
                                 s.farClip) *
           glm::lookAtLH(s.eye, s.target, up);
}

// Whether the rasteriser draws a box face at this point of the view: the ray through it enters
// a box (the eye outside it) at a depth between the near and far planes.
bool Covered(const Scene& s, const glm::mat4& viewProj, glm::vec2 pixel) {
    const glm::mat4 inv = glm::inverse(viewProj);
    const glm::vec2 ndc = pixel / glm::vec2(s.width, s.height) * 2.0f - 1.0f;
    glm::vec4 far = inv * glm::vec4(ndc, 1, 1);
    const glm::vec3 dir = glm::vec3(far) / far.w - s.eye;
    for (const Box& b : s.boxes) {
        const glm::mat4 toLocal = glm::inverse(b.Model());
        const glm::vec3 o(toLocal * glm::vec4(s.eye, 1)), d(toLocal * glm::vec4(dir, 0));
        float enter = -1e30f, leave = 1e30f;
        for (int a = 0; a < 3; ++a) {
            if (d[a] == 0) {
                if (o[a] < -0.5f || o[a] > 0.5f) enter = 1e30f;
                continue;
            }
            float t0 = (-0.5f - o[a]) / d[a], t1 = (0.5f - o[a]) / d[a];
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
        }
        if (enter > leave || enter <= 0) continue;
        const glm::vec4 clip = viewProj * glm::vec4(s.eye + dir * enter, 1);
        if (clip.z >= -clip.w && clip.z < clip.w) return true;
    }
    return false;
}

const Scene kScenes[] = {
    {"closed room, looking into a corner, rolled",
     {0.5f, 1.6f, 2},
     {4, 0.5f, 11},
     12,
     0.2f,
     100,
     160,
     96,
     Room(false),
     0.2f},
    {"closed room at a camera picture's size",
     {4.5f, 2.7f, 0.5f},
     {-2, 0.8f, 9},
     0,
     0.2f,
     100,
     512,
     288,
     Room(false),
     0.2f},
    {"window ahead", {0.3f, 1.6f, 1.5f}, {0, 1.4f, 12}, 0, 0.2f, 100, 150, 101, Room(true), 1.0f},
    {"against the left wall, the near plane through it",
     {-4.89f, 1.2f, 3},
     {-4.7f, 1.3f, 9},
     -5,
     0.2f,
     100,
     128,
     72,
     Room(true),
     1.0f},
    {"far plane short of the back wall",
     {0, 1.5f, 1},
     {0, 1.5f, 12},
     0,
     0.2f,
     8,
     120,
     80,
     Room(false),
     1.0f},
    {"turned and stretched boxes in the open",
     {0, 2, -4},
     {0, 0.5f, 3},
     20,
     0.2f,
     50,
     160,
     90,
     {{{0, 0, 2}, {6, 0.3f, 6}, 35, 0},
      {{-1, 1, 3}, {1.5f, 2, 0.5f}, -20, 40},
      {{2, 0.6f, 1}, {-1, 1.2f, 1}, 70, 0},
      {{0, 2, -6}, {3, 3, 3}}},
     1.0f},
};

class SkyCoverageScenes : public ::testing::TestWithParam<Scene> {};

TEST_P(SkyCoverageScenes, EverySampleNoBoxCoversIsLeftOpen) {
    const Scene& s = GetParam();
    const glm::mat4 viewProj = ViewProj(s);
    SkyCoverage cover;
    cover.Reset(viewProj, s.width, s.height);
    for (const Box& b : s.boxes)
        cover.AddBox(b.Model(), glm::vec3(glm::inverse(b.Model()) * glm::vec4(s.eye, 1)));
    const std::vector<glm::ivec4> open = cover.Open();

    std::vector<char> inRects(static_cast<std::size_t>(s.width) * s.height, 0);
    long openArea = 0;
    for (const glm::ivec4& r : open) {
        ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.z <= s.width && r.w <= s.height && r.x < r.z &&
                    r.y < r.w);
        openArea += static_cast<long>(r.z - r.x) * (r.w - r.y);
        for (int y = r.y; y < r.w; ++y)
            for (int x = r.x; x < r.z; ++x) inRects[y * s.width + x] = 1;
    }
    // Where four samples of a multisampled pixel lie, and its centre.
    const glm::vec2 samples[] = {
        {0.5f, 0.5f}, {0.125f, 0.375f}, {0.375f, 0.875f}, {0.625f, 0.125f}, {0.875f, 0.625f}};
    int missed = 0, uncovered = 0;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            bool any = false;
            for (const glm::vec2& o : samples)
                any = any || !Covered(s, viewProj, glm::vec2(x, y) + o);
            uncovered += any;
            missed += any && !inRects[y * s.width + x];
        }
    EXPECT_EQ(missed, 0) << s.name << ": pixels the sky should show in but would not be drawn over";
    EXPECT_LE(openArea, static_cast<long>(s.mostOpen * s.width * s.height)) << s.name;
    if (s.mostOpen < 1) {
        EXPECT_EQ(uncovered, 0) << s.name << ": the room is meant to be closed";
    }
}

INSTANTIATE_TEST_SUITE_P(Views, SkyCoverageScenes, ::testing::ValuesIn(kScenes));

TEST(SkyCoverage, NothingCoveredLeavesTheWholeViewAndCoveringBoxesLeaveNone) {
    const glm::mat4 viewProj = glm::perspectiveLH_NO(glm::radians(60.0f), 2.0f, 0.2f, 100.0f);
    SkyCoverage cover;
    cover.Reset(viewProj, 64, 32);
    const std::vector<glm::ivec4> all = cover.Open();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], glm::ivec4(0, 0, 64, 32));

    // A wall filling the view, straight ahead: one face covers every band.
    cover.Reset(viewProj, 64, 32);
    const glm::mat4 wall = glm::scale(glm::translate(glm::mat4(1), {0, 0, 5}), {100, 100, 1});
    cover.AddBox(wall, glm::vec3(glm::inverse(wall) * glm::vec4(0, 0, 0, 1)));
    EXPECT_TRUE(cover.Open().empty());
    // Seen from inside, a box draws nothing (its faces are culled): the sky stays open.
    cover.Reset(viewProj, 64, 32);  // and a coverage used again starts afresh
    const glm::mat4 around = glm::scale(glm::mat4(1), {100, 100, 100});
    cover.AddBox(around, glm::vec3(0));
    EXPECT_EQ(cover.Open().size(), 1u);
}

}  // namespace
