/*
 * Builds one table of shaders, each with its blend mode, screen-pass flag and default properties,
 * and answers lookups by name. The table is built on the first call to All, which
 * ShaderCatalog::Find goes through, and is const afterwards. A caller finds a shader first, then
 * asks the returned ShaderInfo for a property. Both searches match the exact name, case included,
 * and return null on a miss.
 */
#include "engine/render/ShaderCatalog.h"

namespace engine {

namespace {

using P = PropertyValue;

// Fills only the fields shared by both kinds of shader. foldsIntoSurface, strength and
// alwaysChanges keep their defaults, so an entry that needs them is amended after it has been
// pushed.
ShaderInfo Entry(std::string name, BlendMode blend, bool screenPass,
                 std::vector<ShaderProperty> properties) {
    ShaderInfo info;
    info.name = std::move(name);
    info.blend = blend;
    info.screenPass = screenPass;
    info.properties = std::move(properties);
    return info;
}

std::vector<ShaderInfo> BuildCatalog() {
    const Color white = Color::white();
    // One list serves Standard, Transparent and Unlit. Entry takes it by value, so each gets its
    // own copy, and a property added here appears in all three.
    std::vector<ShaderProperty> surface = {
        {"_Color", P::Colour(white)},
        {"_MainTex", P::Texture(0)},
        {"_MainTex_ST", P::Vector(1, 1, 0, 0)},
        {"_BaseMap_ST", P::Vector(1, 1, 0, 0)},
        {"_TintColor", P::Colour(white)},          // multiplies the surface (a dimmed false sky)
        {"TintColor", P::Colour(Color::clear())},  // glow added on top, weighted by its alpha
        {"_EmissionColor", P::Colour(Color::black())},
        {"_WhiteFocusOutline", P::Int(0)},
        // Seams drawn in world space, so a floor or wall of any size keeps its tiles square:
        // 0 none, 1 tiles, 2 boards; cells of _PatternScale metres, seams darkened by _PatternDepth.
        {"_Pattern", P::Int(0)},
        {"_PatternScale", P::Float(0.5f)},
        {"_PatternDepth", P::Float(0.3f)},
    };
    std::vector<ShaderInfo> all;
    all.push_back(Entry("Standard", BlendMode::Opaque, false, surface));
    all.push_back(Entry("Transparent", BlendMode::Alpha, false, surface));
    all.push_back(Entry("Unlit", BlendMode::Opaque, false, surface));
    all.push_back(
        Entry("Halo", BlendMode::Additive, false,
              {{"_Color", P::Colour({1.0f, 0.9f, 0.5f, 1})}, {"_Scale", P::Float(0.3f)}}));
    all.push_back(Entry("Particle", BlendMode::Alpha, false, {{"_TintColor", P::Colour(white)}}));
    all.push_back(Entry("Skybox", BlendMode::Opaque, false,
                        {{"_Exposure", P::Float(1)},
                         {"_Tint", P::Colour(white)},
                         {"_SkyTop", P::Colour({0.02f, 0.03f, 0.07f, 1})},
                         {"_SkyHorizon", P::Colour({0.10f, 0.10f, 0.14f, 1})},
                         {"_Ground", P::Colour({0.02f, 0.02f, 0.02f, 1})}}));
    all.push_back(Entry("Screen/Fog", BlendMode::Opaque, true,
                        {{"_FogColor", P::Colour(white)},
                         {"_FogIntensity", P::Float(0)},
                         {"_FogDistance", P::Float(20)},
                         {"_FogHigh", P::Float(0)}}));
    // back() is the entry pushed just above, so these lines must stay directly after their
    // push_back or they would mark another shader.
    all.back().foldsIntoSurface = true;
    // The default intensity is 0, so the fog leaves the picture untouched until a material raises
    // it.
    all.back().strength = "_FogIntensity";
    all.push_back(Entry("Screen/Monitor", BlendMode::Opaque, true,
                        {{"_Color", P::Colour(white)},
                         {"_NoiseIntensity", P::Float(0)},
                         {"_Luminosity", P::Float(1)},
                         {"_UseBar", P::Float(0)},
                         {"_UseFlowLight", P::Float(0)},
                         {"_Top1", P::Float(0)},
                         {"_Down1", P::Float(0)},
                         {"_Top2", P::Float(0)},
                         {"_Down2", P::Float(0)},
                         {"_Scale", P::Float(0)}}));
    // No strength is named, so this pass counts as the identity only while all three values equal
    // these defaults. Changing a default here also changes what counts as untouched.
    all.push_back(Entry(
        "Screen/DarkLight", BlendMode::Opaque, true,
        {{"_LightValue", P::Float(1)}, {"_UseLight", P::Int(0)}, {"_Luminosity", P::Float(0)}}));
    all.push_back(Entry("Screen/Blur", BlendMode::Opaque, true, {{"_BlurSize", P::Float(0)}}));
    all.back().strength = "_BlurSize";
    // A camera's depth as grey: white at the eye, black at _Range metres and beyond.
    all.push_back(Entry("Screen/DepthView", BlendMode::Opaque, true, {{"_Range", P::Float(30)}}));
    // Without this flag a material left at the default range would pass for the identity, although
    // showing depth replaces the picture.
    all.back().alwaysChanges = true;
    return all;
}

}  // namespace

const ShaderProperty* ShaderInfo::Find(const std::string& property) const {
    for (const ShaderProperty& p : properties)
        if (p.name == property) return &p;
    return nullptr;
}

// The static local is initialised once and never modified, so pointers handed out by either Find
// stay valid until the program's statics are destroyed.
const std::vector<ShaderInfo>& ShaderCatalog::All() {
    static const std::vector<ShaderInfo> catalog = BuildCatalog();
    return catalog;
}

const ShaderInfo* ShaderCatalog::Find(const std::string& name) {
    for (const ShaderInfo& s : All())
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace engine
