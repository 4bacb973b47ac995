/*
 * Holds the values of a shader's properties by name, starting from the shader's defaults. The
 * setters ask Accepts before they write, so values_ keeps to names and kinds the shader declares.
 * Resolve puts a renderer's override in front of the stored value under the same check, without
 * changing the shared material.
 */
#include "engine/render/Material.h"

namespace engine {

namespace {
bool Numeric(PropertyType t) { return t == PropertyType::Float || t == PropertyType::Int; }
bool Vector4(PropertyType t) { return t == PropertyType::Color || t == PropertyType::Vector; }
}  // namespace

bool Material::SameKind(PropertyType a, PropertyType b) {
    return a == b || (Numeric(a) && Numeric(b)) || (Vector4(a) && Vector4(b));
}

Material::Material(const std::string& shader)
    : shaderName_(shader), shader_(ShaderCatalog::Find(shader)) {
    // With an unknown shader values_ stays empty, and Accepts then refuses every later set.
    if (!shader_) return;
    for (const ShaderProperty& p : shader_->properties) values_.Set(p.name, p.value);
}

bool Material::Accepts(const std::string& name, PropertyType type) const {
    const ShaderProperty* p = shader_ ? shader_->Find(name) : nullptr;
    if (!p) return false;
    // The check goes by kind: an int may be written to a float property, but a colour may not.
    return SameKind(type, p->value.type);  // flags authored as floats may be written as ints
}

bool Material::SetFloat(const std::string& name, float value) {
    if (!Accepts(name, PropertyType::Float)) return false;
    values_.SetFloat(name, value);
    return true;
}

bool Material::SetInt(const std::string& name, int value) {
    if (!Accepts(name, PropertyType::Int)) return false;
    values_.SetInt(name, value);
    return true;
}

bool Material::SetColor(const std::string& name, Color value) {
    if (!Accepts(name, PropertyType::Color)) return false;
    values_.SetColor(name, value);
    return true;
}

bool Material::SetVector(const std::string& name, float x, float y, float z, float w) {
    if (!Accepts(name, PropertyType::Vector)) return false;
    values_.SetVector(name, x, y, z, w);
    return true;
}

bool Material::SetTexture(const std::string& name, RenderId texture) {
    if (!Accepts(name, PropertyType::Texture)) return false;
    values_.SetTexture(name, texture);
    return true;
}

PropertyValue Material::Resolve(const std::string& name, const PropertyBlock* overrides) const {
    if (overrides) {
        const PropertyValue* o = overrides->Find(name);
        // An override of the wrong kind is passed over, not an error: a colour given for a float
        // property leaves the material's own value in force.
        if (o && Accepts(name, o->type)) return *o;
    }
    const PropertyValue* v = values_.Find(name);
    return v ? *v : PropertyValue{};
}

}  // namespace engine
