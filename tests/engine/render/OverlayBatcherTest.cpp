/*
 * Feeds small hand-built draw lists to the batcher and checks which commands share a batch, in
 * what order the batches come and which indices they hold. A table pairs a function that fills a
 * list with the batches expected from it, named by command number. The parameterized test builds
 * the list, runs the batcher, then gathers the expected indices from the list's own commands, so
 * the table spells out no index. Two separate tests cover a count that is not a multiple of three
 * and one batcher used for several lists.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <utility>

#include "engine/render/OverlayBatcher.h"

using namespace engine;

namespace {

// Off by default, so a quad built without one makes an unclipped command.
struct Clip {
    bool on = false;
    int x = 0, y = 0, w = 0, h = 0;
};

// One command of two triangles over the pixels [x0, x1) x [y0, y1).
void Quad(DrawList2D& list, RenderId texture, float x0, float y0, float x1, float y1,
          Clip clip = {}) {
    // Taken before the insert, so it numbers the quad's first vertex: the second quad of a list
    // gets 4 and indices 4, 5, 6, 4, 6, 7.
    const auto v = static_cast<std::uint32_t>(list.vertices.size());
    list.vertices.insert(list.vertices.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    DrawCommand2D c;
    c.texture = texture;
    // Must be read before the six indices are appended below, or the command would start past its
    // own triangles.
    c.firstIndex = static_cast<std::uint32_t>(list.indices.size());
    c.indexCount = 6;
    c.clip = clip.on;
    // Copied even when clipping is off, so a case can give an unclipped command a rectangle that
    // has to be ignored.
    c.clipX = clip.x, c.clipY = clip.y, c.clipW = clip.w, c.clipH = clip.h;
    list.indices.insert(list.indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    list.commands.push_back(c);
}

constexpr RenderId kText = 1, kPanel = 2, kIcon = 3;

// Batches are compared in the order written, so a case fixes the draw order as well as the
// grouping.
struct Expected {
    RenderId texture;
    std::vector<int> members;  // commands of the list, in the order their indices must follow
};

struct Case {
    const char* name;
    std::function<void(DrawList2D&)> build;
    std::vector<Expected> batches;
};

// Member numbers count the Quad calls of a case from 0.
const Case kCases[] = {
    {"disjoint commands of one texture merge across another",
     [](DrawList2D& l) {
         Quad(l, kPanel, 0, 0, 100, 40);
         Quad(l, kText, 10, 10, 90, 30);
         // Starts at y = 50, below label 1, which ends at 30, so it can be drawn before that label
         // and join panel 0.
         Quad(l, kPanel, 0, 50, 100, 90);
         Quad(l, kText, 10, 60, 90, 80);
     },
     {{kPanel, {0, 2}}, {kText, {1, 3}}}},
    {"an overlapping command in between blocks the merge and keeps the order",
     [](DrawList2D& l) {
         Quad(l, kPanel, 0, 0, 100, 40);
         Quad(l, kText, 10, 10, 90, 30);
         // Shares 50..90 x 20..30 with the label, so drawing it along with panel 0 would put it
         // under text it should cover.
         Quad(l, kPanel, 50, 20, 150, 60);
     },
     {{kPanel, {0}}, {kText, {1}}, {kPanel, {2}}}},
    {"a command overlapping only its own batch still joins it",
     [](DrawList2D& l) {
         Quad(l, kPanel, 0, 0, 100, 40);
         Quad(l, kText, 200, 0, 300, 40);
         // Covers part of panel 0 but ends at x = 150, short of the label at 200. Indices inside a
         // batch keep list order, so it still lands on top of panel 0.
         Quad(l, kPanel, 50, 20, 150, 60);
     },
     {{kPanel, {0, 2}}, {kText, {1}}}},
    // Each button's panel and label overlap each other, never the next button: every pair
    // merges, tested against each command in between rather than the box around them all.
    {"a row of buttons becomes one draw per texture",
     [](DrawList2D& l) {
         for (int i = 0; i < 4; ++i) {
             // Panels are 40 wide at a spacing of 50, which leaves a gap of 10 between buttons.
             // Inside a button the icon covers a corner of the label, so the three batches must
             // stay in the order panel, text, icon.
             const float x = 50.0f * i;
             Quad(l, kPanel, x, 0, x + 40, 40);
             Quad(l, kText, x + 5, 10, x + 35, 30);
             Quad(l, kIcon, x + 30, 0, x + 40, 10);
         }
     },
     {{kPanel, {0, 3, 6, 9}}, {kText, {1, 4, 7, 10}}, {kIcon, {2, 5, 8, 11}}}},
    {"what a merged command moved past still blocks later commands",
     [](DrawList2D& l) {
         Quad(l, kPanel, 0, 0, 40, 40);
         Quad(l, kText, 0, 0, 40, 40);
         Quad(l, kPanel, 100, 0, 140, 40);
         Quad(l, kText, 100, 0, 140, 40);
         Quad(l, kPanel, 10, 10, 20, 20);  // over the first label
     },
     {{kPanel, {0, 2}}, {kText, {1, 3}}, {kPanel, {4}}}},
    {"edges on one pixel boundary do not overlap",
     [](DrawList2D& l) {
         Quad(l, kPanel, 0, 0, 10, 10);
         Quad(l, kText, 10, 0, 20, 10);
         // Begins at x = 20, just where label 1 ends. Right and bottom edges are exclusive, so no
         // pixel belongs to both.
         Quad(l, kPanel, 20, 0, 30, 10);
         Quad(l, kText, 0, 10, 10, 20);
     },
     {{kPanel, {0, 2}}, {kText, {1, 3}}}},
    {"edges inside one pixel share it",
     [](DrawList2D& l) {
         Quad(l, kPanel, 0, 0, 10, 10);
         Quad(l, kText, 10, 0, 20.5f, 10);
         // The label ends at 20.5 and this starts at 20.25, so both touch pixel column 20 and
         // their order matters.
         Quad(l, kPanel, 20.25f, 0, 30, 10);
     },
     {{kPanel, {0}}, {kText, {1}}, {kPanel, {2}}}},
    {"different clips never merge, and an unclipped command ignores its rectangle",
     [](DrawList2D& l) {
         Quad(l, kText, 0, 0, 10, 10, {true, 0, 0, 50, 50});
         Quad(l, kText, 20, 0, 30, 10, {true, 0, 0, 60, 50});
         Quad(l, kText, 40, 0, 50, 10, {false, 0, 0, 50, 50});
         Quad(l, kText, 60, 0, 70, 10, {true, 0, 0, 50, 50});
         // Its rectangle differs from that of command 2, but both have clipping off, so the two
         // merge.
         Quad(l, kText, 80, 0, 90, 10, {false, 5, 5, 1, 1});
     },
     {{kText, {0, 3}}, {kText, {1}}, {kText, {2, 4}}}},
    {"a command with no area blocks nothing",
     [](DrawList2D& l) {
         Quad(l, kPanel, 0, 0, 10, 10);
         // Left and right are both 5, so it covers no pixel and panel 2 may move ahead of it. It
         // still gets a batch of its own.
         Quad(l, kText, 5, 0, 5, 10);
         Quad(l, kPanel, 0, 0, 10, 10);
     },
     {{kPanel, {0, 2}}, {kText, {1}}}},
    {"a corner that is not a number blocks everything",
     [](DrawList2D& l) {
         Quad(l, kPanel, 0, 0, 10, 10);
         // With one corner unknown the extent is unknown too, so even a panel at 100, far from the
         // finite corners, must stay behind it.
         Quad(l, kText, std::nanf(""), 0, 5, 5);
         Quad(l, kPanel, 100, 100, 110, 110);
     },
     {{kPanel, {0}}, {kText, {1}}, {kPanel, {2}}}},
    {"commands that draw nothing or read past the list are left out",
     [](DrawList2D& l) {
         Quad(l, kPanel, 0, 0, 10, 10);
         Quad(l, kText, 0, 0, 10, 10);
         // Each edit goes through back(), so it has to follow directly after the Quad it spoils.
         l.commands.back().indexCount = 0;
         Quad(l, kText, 0, 0, 10, 10);
         l.commands.back().indexCount = 2;  // less than a triangle
         Quad(l, kText, 0, 0, 10, 10);
         // Adding the count of 6 to this start wraps to 5 in 32 bits, so a range check done in
         // that width would let it through.
         l.commands.back().firstIndex = std::numeric_limits<std::uint32_t>::max();
         Quad(l, kText, 0, 0, 10, 10);
         // One bad index out of six is enough to drop the whole command.
         l.indices.back() = 999;  // no such vertex
         Quad(l, kPanel, 20, 0, 30, 10);
     },
     {{kPanel, {0, 5}}}},
};

// GoogleTest finds this by argument lookup and prints the case's name in place of a dump of its
// bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class OverlayBatcherCases : public ::testing::TestWithParam<Case> {};

TEST_P(OverlayBatcherCases, BatchesHoldTheirMembersIndicesInListOrder) {
    const Case& c = GetParam();
    DrawList2D list;
    c.build(list);
    OverlayBatcher b;
    b.Build(list);
    // Fatal on a mismatch, because the loop below indexes both vectors with the same k.
    ASSERT_EQ(b.Batches().size(), c.batches.size());
    // Running total of indices: batches must lie back to back from 0, with no gap or overlap.
    std::uint32_t at = 0;
    for (std::size_t k = 0; k < c.batches.size(); ++k) {
        const DrawCommand2D& got = b.Batches()[k];
        std::vector<std::uint32_t> want;
        for (int m : c.batches[k].members) {
            const DrawCommand2D& cmd = list.commands[m];
            EXPECT_EQ(got.clip, cmd.clip) << "batch " << k;
            // Rectangles are compared for clipped commands alone, since unclipped members of one
            // batch may carry different ones.
            if (cmd.clip) {
                EXPECT_EQ(std::vector<int>({got.clipX, got.clipY, got.clipW, got.clipH}),
                          std::vector<int>({cmd.clipX, cmd.clipY, cmd.clipW, cmd.clipH}))
                    << "batch " << k;
            }
            // Copied unchanged: batching reorders indices but leaves vertex numbers alone, so the
            // list's vertices stay valid for the result.
            want.insert(want.end(), list.indices.begin() + cmd.firstIndex,
                        list.indices.begin() + cmd.firstIndex + cmd.indexCount);
        }
        EXPECT_EQ(got.texture, c.batches[k].texture) << "batch " << k;
        EXPECT_EQ(got.firstIndex, at) << "batch " << k;
        ASSERT_EQ(got.indexCount, want.size()) << "batch " << k;
        const auto first = b.Indices().begin() + got.firstIndex;
        EXPECT_EQ(std::vector<std::uint32_t>(first, first + got.indexCount), want) << "batch " << k;
        at += got.indexCount;
    }
    // Nothing may be left over behind the last batch.
    EXPECT_EQ(b.Indices().size(), at);
}

INSTANTIATE_TEST_SUITE_P(Lists, OverlayBatcherCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             std::string name = i.param.name;
                             // GoogleTest accepts no spaces or punctuation in a test name. The
                             // cast matters because isalnum is undefined for negative char values.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// A trailing part of a triangle is not drawn; merged, it would shift the next member's triangles.
TEST(OverlayBatcher, APartTriangleIsDroppedBeforeTheNextMember) {
    DrawList2D list;
    Quad(list, kText, 0, 0, 10, 10);
    // One triangle and one spare index, which is 0. Kept, it would make the following triangle 0,
    // 4, 5 instead of 4, 5, 6.
    list.commands.back().indexCount = 4;
    Quad(list, kText, 20, 0, 30, 10);
    OverlayBatcher b;
    b.Build(list);
    ASSERT_EQ(b.Batches().size(), 1u);
    EXPECT_EQ(b.Indices(), (std::vector<std::uint32_t>{0, 1, 2, 4, 5, 6, 4, 6, 7}));
}

// The overlay is rebuilt every frame: nothing of the last list stays, and its memory is reused.
TEST(OverlayBatcher, ABuildForgetsTheLastListAndKeepsItsMemory) {
    DrawList2D big, small;
    // Twenty quads on the same spot with alternating textures: every neighbour overlaps, so
    // nothing merges and the batch count reaches 20.
    for (int i = 0; i < 20; ++i) Quad(big, i % 2 ? kText : kPanel, 0, 0, 10, 10);
    Quad(small, kIcon, 0, 0, 10, 10);
    OverlayBatcher b;
    b.Build(big);
    ASSERT_EQ(b.Batches().size(), 20u);
    // Taken after the large build and compared after another one of the same size. Equal addresses
    // show that the small build in between did not give the buffers up.
    const auto* batches = b.Batches().data();
    const auto* indices = b.Indices().data();
    b.Build(small);
    ASSERT_EQ(b.Batches().size(), 1u);
    EXPECT_EQ(b.Batches()[0].texture, kIcon);
    EXPECT_EQ(b.Indices(), small.indices);
    b.Build(big);
    EXPECT_EQ(b.Batches().data(), batches);
    EXPECT_EQ(b.Indices().data(), indices);
}

}  // namespace
