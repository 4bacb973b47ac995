#pragma once
#include <cstdint>

namespace engine {

// The render server's ids of textures, meshes, materials, renderers, lights, cameras, particles and
// screen passes, mirrored by the backends; 0 is none.
using RenderId = std::uint32_t;

}  // namespace engine
