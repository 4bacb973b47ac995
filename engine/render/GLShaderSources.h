#pragma once
// GLSL for every shader in the catalog. Bodies stay inside the subset shared by desktop GLSL 3.30
// and GLSL ES 3.00; only the version line differs.
#include <string>

namespace engine {

class GLShaderSources {
public:
    // Catalog shader names plus the internal "#Outline", "#Depth", "#Overlay" and "#Copy"; empty for any other.
    // Lit shaders are compiled for a fixed number of lights of each kind.
    struct LightMix {
        int directional, spot, point;
        std::string Key() const;
    };
    static constexpr LightMix kNoLights{0, 0, 0};
    static std::string Vertex(const std::string& shader, bool desktop);
    static std::string Fragment(const std::string& shader, bool desktop, LightMix lights = kNoLights);
    static bool Lit(const std::string& shader);
};

}  // namespace engine
