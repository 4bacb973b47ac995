#pragma once
// GLSL for every shader in the catalog. Bodies stay inside the subset shared by desktop GLSL 3.30
// and GLSL ES 3.00; only the version line differs.
#include <string>

namespace engine {

class Material;
class PropertyBlock;
struct ViewPacket;

class GLShaderSources {
public:
    // Catalog shader names plus the internal "#Outline", "#Overlay" and "#Copy"; empty for any other.
    // Lit shaders are compiled for a fixed number of lights of each kind.
    struct LightMix {
        int directional, spot, point;
        std::string Key() const;
    };
    static constexpr LightMix kNoLights{0, 0, 0};
    // `features` is the block of defines from Features(), the same for both stages of a program.
    static std::string Vertex(const std::string& shader, bool desktop, const std::string& features = {},
                              LightMix lights = kNoLights);
    static std::string Fragment(const std::string& shader, bool desktop, LightMix lights = kNoLights,
                                const std::string& features = {});
    // The looks a material (and the view it is drawn in) switches on, compiled in as defines: a
    // software rasteriser runs both sides of every branch, so what is off must not be there at all.
    static std::string Features(const std::string& shader, const Material* material, const PropertyBlock* overrides,
                                const ViewPacket* view);
    static bool Lit(const std::string& shader);
};

}  // namespace engine
