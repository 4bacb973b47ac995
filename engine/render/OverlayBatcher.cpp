#include "engine/render/OverlayBatcher.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

bool OverlayBatcher::Box::Overlaps(const Box& o) const {
    // Boxes snapped outwards to whole pixels: sharing an edge is not sharing a pixel.
    return std::max(x0, o.x0) < std::min(x1, o.x1) && std::max(y0, o.y0) < std::min(y1, o.y1);
}

bool OverlayBatcher::Measure(const DrawList2D& list, const DrawCommand2D& c, std::uint32_t& count,
                             Box& box) {
    const std::size_t size = list.indices.size();
    if (c.firstIndex > size || c.indexCount > size - c.firstIndex) return false;
    // The draw ignores a trailing part of a triangle; a merged batch must not start with it.
    count = c.indexCount - c.indexCount % 3;
    if (count == 0) return false;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    float x0 = kInf, y0 = kInf, x1 = -kInf, y1 = -kInf;
    bool finite = true;
    for (std::uint32_t k = c.firstIndex; k < c.firstIndex + count; ++k) {
        const std::uint32_t v = list.indices[k];
        if (v >= list.vertices.size()) return false;
        const Vertex2D& p = list.vertices[v];
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // Where a corner is not a number nobody can say what is covered: assume everything.
    box = finite ? Box{std::floor(x0), std::floor(y0), std::ceil(x1), std::ceil(y1)}
                 : Box{-kInf, -kInf, kInf, kInf};
    return true;
}

bool OverlayBatcher::SameState(const DrawCommand2D& a, const DrawCommand2D& b) {
    if (a.texture != b.texture || a.clip != b.clip) return false;
    return !a.clip ||
           (a.clipX == b.clipX && a.clipY == b.clipY && a.clipW == b.clipW && a.clipH == b.clipH);
}

void OverlayBatcher::Build(const DrawList2D& list) {
    const std::size_t n = list.commands.size();
    boxes_.resize(n);
    counts_.resize(n);
    batchOf_.resize(n);
    batches_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const DrawCommand2D& c = list.commands[i];
        batchOf_[i] = Measure(list, c, counts_[i], boxes_[i]) ? PlaceCommand(c, i) : -1;
    }
    FillIndices(list);
}

int OverlayBatcher::PlaceCommand(const DrawCommand2D& c, std::size_t index) {
    // It must still be drawn after every earlier command it overlaps, so it joins no batch
    // before the last of theirs.
    int lowest = 0;
    for (std::size_t j = 0; j < index; ++j)
        if (batchOf_[j] > lowest && boxes_[index].Overlaps(boxes_[j])) lowest = batchOf_[j];
    for (std::size_t k = lowest; k < batches_.size(); ++k)
        if (SameState(batches_[k], c)) {
            batches_[k].indexCount += counts_[index];
            return static_cast<int>(k);
        }
    DrawCommand2D batch = c;
    batch.indexCount = counts_[index];
    batches_.push_back(batch);
    return static_cast<int>(batches_.size() - 1);
}

void OverlayBatcher::FillIndices(const DrawList2D& list) {
    cursor_.resize(batches_.size());
    std::uint32_t total = 0;
    for (std::size_t k = 0; k < batches_.size(); ++k) {
        batches_[k].firstIndex = cursor_[k] = total;
        total += batches_[k].indexCount;
    }
    indices_.resize(total);
    for (std::size_t i = 0; i < batchOf_.size(); ++i) {
        if (batchOf_[i] < 0) continue;
        const auto from = list.indices.begin() + list.commands[i].firstIndex;
        std::copy(from, from + counts_[i], indices_.begin() + cursor_[batchOf_[i]]);
        cursor_[batchOf_[i]] += counts_[i];
    }
}

}  // namespace engine
