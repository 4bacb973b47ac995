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
    struct Stages {
        std::string vertex, fragment;  // both empty for an unknown shader
    };
    // Both stages of a program. `features` is the block of defines from Features(). The fragment
    // stage gets the per-draw values it reads as flat inputs from the vertex stage, as far as
    // `fragmentInputs` (the context's limit on fragment input components) allows.
    static Stages Build(const std::string& shader, bool desktop, LightMix lights,
                        const std::string& features, int fragmentInputs);
    // The looks a material (and the view it is drawn in) switches on, compiled in as defines: a
    // software rasteriser runs both sides of every branch, so what is off must not be there at all.
    static std::string Features(const std::string& shader, const Material* material,
                                const PropertyBlock* overrides, const ViewPacket* view);
    static bool Lit(const std::string& shader);

private:
    static std::string Vertex(const std::string& shader, bool desktop, const std::string& features,
                              LightMix lights);
    static std::string Fragment(const std::string& shader, bool desktop, LightMix lights,
                                const std::string& features);
};

}  // namespace engine
