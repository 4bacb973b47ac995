#pragma once
// Groups a view's mesh draws into instanced batches. A software rasteriser pays for every change of
// shading state between draws (it copies the whole state into the frame), so draws that look the
// same apart from their colour share a batch and carry the colour per instance, and batches of one
// look are drawn one after another.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderBackend.h"

namespace engine {

// What each instance of a batch brings: its placement and its "_Color".
struct DrawInstance {
    glm::mat4 model{1};
    glm::mat3 normal{1};  // inverse transpose of the model's upper 3 x 3
    glm::vec4 color{1};
};

struct DrawBatch {
    const ViewDraw* draw = nullptr;  // the first member: its material and overrides stand for all
    int first = 0;                   // index of the first instance
    int count = 0;
    bool mirrored = false;  // a mirrored model winds its faces the other way round
    int look = 0;           // batches with the same look need no material sent between them
    bool outlined = false;  // drawn with the white focus outline around it
};

class DrawBatcher {
public:
    // Opaque draws become batches of one look, mesh, winding and light set; outlined draws stay
    // alone (each needs its own stencil mark). Looks come in the order their nearest member comes
    // up, and within a look batches go near to far. Blended draws stay single and in their order.
    void Build(const ViewPacket& view);

    const std::vector<DrawBatch>& Opaque() const { return opaque_; }
    const std::vector<DrawBatch>& Blended() const { return blended_; }
    const std::vector<DrawInstance>& Instances() const { return instances_; }

private:
    std::vector<DrawBatch> opaque_, blended_;
    std::vector<DrawInstance> instances_;
};

}  // namespace engine
