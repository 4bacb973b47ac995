#pragma once
// GLSL for every shader in the catalog. Bodies stay inside the subset shared by desktop GLSL 3.30
// and GLSL ES 3.00; only the version line differs.
#include <string>

namespace engine {

class GLShaderSources {
public:
    // Catalog shader names plus the internal "#Outline", "#Depth", "#Overlay" and "#Copy"; empty for any other.
    // Lit shaders are compiled for a fixed number of lights.
    static std::string Vertex(const std::string& shader, bool desktop);
    static std::string Fragment(const std::string& shader, bool desktop, int lights = 0);
    static bool Lit(const std::string& shader);
};

}  // namespace engine
