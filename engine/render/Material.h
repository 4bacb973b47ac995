#pragma once
// A shader and the values of its named properties. Materials are shared by every renderer that
// uses them; per-renderer differences go in the renderer's override block instead.
#include <string>

#include "engine/render/PropertyBlock.h"
#include "engine/render/ShaderCatalog.h"

namespace engine {

class Material {
public:
    // An unknown shader name leaves the material invalid (see Valid()); it then draws nothing.
    explicit Material(const std::string& shader);

    bool Valid() const { return shader_ != nullptr; }
    const ShaderInfo* Shader() const { return shader_; }
    const std::string& ShaderName() const { return shaderName_; }

    // Setters return false, changing nothing, when the shader has no property of that name and type.
    bool SetFloat(const std::string& name, float value);
    bool SetInt(const std::string& name, int value);
    bool SetColor(const std::string& name, Color value);
    bool SetVector(const std::string& name, float x, float y, float z, float w);
    bool SetTexture(const std::string& name, RenderId texture);

    bool HasProperty(const std::string& name) const { return shader_ && shader_->Find(name); }
    float GetFloat(const std::string& name) const { return values_.GetFloat(name); }
    int GetInt(const std::string& name) const { return values_.GetInt(name); }
    Color GetColor(const std::string& name) const { return values_.GetColor(name); }
    const PropertyBlock& Values() const {
        return values_;
    }  // every property of the shader, by name
    // Whether a value of type `a` may stand for a property of type `b`: ints and floats are
    // interchangeable on the GPU, and so are colours and vectors.
    static bool SameKind(PropertyType a, PropertyType b);

    // Renderer overrides apply only to properties the shader has, with matching types.
    PropertyValue Resolve(const std::string& name, const PropertyBlock* overrides) const;

private:
    bool Accepts(const std::string& name, PropertyType type) const;
    std::string shaderName_;
    const ShaderInfo* shader_ = nullptr;
    PropertyBlock values_;
};

}  // namespace engine
