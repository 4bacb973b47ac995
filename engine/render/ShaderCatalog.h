#pragma once
// The shaders the renderer knows and the named properties each exposes, with their defaults. A
// material takes its property set from here, so the same names mean the same thing on every backend.
#include <string>
#include <vector>

#include "engine/render/PropertyBlock.h"

namespace engine {

enum class BlendMode { Opaque, Alpha, Additive };

struct ShaderProperty {
    std::string name;
    PropertyValue value;  // type and default
};

struct ShaderInfo {
    std::string name;
    BlendMode blend = BlendMode::Opaque;
    bool screenPass = false;  // drawn over the whole view rather than on a mesh
    std::vector<ShaderProperty> properties;
    // Screen passes only. A pass that comes first may fold into surface shading instead of a
    // full-screen draw; its "_FogColor", "_FogIntensity" and "_FogDistance" go to the view.
    bool foldsIntoSurface = false;
    // The property that at or below 0 leaves the picture untouched; without one the pass is the
    // identity while every property keeps its default, unless it always changes the picture.
    std::string strength{};
    bool alwaysChanges = false;
    const ShaderProperty* Find(const std::string& property) const;
};

class ShaderCatalog {
public:
    // nullptr for a name no backend implements.
    static const ShaderInfo* Find(const std::string& name);
    static const std::vector<ShaderInfo>& All();
};

}  // namespace engine
