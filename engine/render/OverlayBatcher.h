#pragma once
// Merges the UI's draw commands into as few draws as give the same pixels. A button is panel,
// label, icon, and the next button starts over, so the list alternates textures; a software
// rasteriser pays for every such switch. A command moves earlier to join a batch of the same
// texture and clip when no command drawn in between covers a pixel it covers (blending only makes
// order matter where pixels meet). Runs when the overlay is drawn, every frame. Commands that draw
// nothing, or whose indices run past the list or name a missing vertex, are left out.
#include <cstdint>
#include <vector>

#include "engine/render/DrawList2D.h"

namespace engine {

class OverlayBatcher {
public:
    void Build(const DrawList2D& list);

    // In draw order; each names its range of Indices().
    const std::vector<DrawCommand2D>& Batches() const { return batches_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }

private:
    // The pixels a command may touch: columns [x0, x1) and rows [y0, y1).
    struct Box {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Overlaps(const Box& o) const;
    };
    // False when the command draws nothing or reads past the list; else its whole triangles.
    static bool Measure(const DrawList2D& list, const DrawCommand2D& c, std::uint32_t& count,
                        Box& box);
    static bool SameState(const DrawCommand2D& a, const DrawCommand2D& b);
    int PlaceCommand(const DrawCommand2D& c, std::size_t index);
    void FillIndices(const DrawList2D& list);

    // Per command of the list: its box, usable index count and batch (-1 when left out).
    std::vector<Box> boxes_;
    std::vector<std::uint32_t> counts_;
    std::vector<int> batchOf_;
    std::vector<DrawCommand2D> batches_;
    std::vector<std::uint32_t> cursor_;  // per batch, where its next member's indices go
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
