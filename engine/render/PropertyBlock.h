#pragma once
// Named shader inputs: what a material holds and what a renderer may override on top of it.
#include <cstdint>
#include <map>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/RenderId.h"

namespace engine {

enum class PropertyType { Float, Int, Color, Vector, Texture };

struct PropertyValue {
    PropertyType type = PropertyType::Float;
    float v[4] = {0, 0, 0, 0};  // float in v[0], int as its float value, colour rgba, vector xyzw
    RenderId texture = 0;       // 0 is plain white

    static PropertyValue Float(float f);
    static PropertyValue Int(int i);
    static PropertyValue Colour(Color c);
    static PropertyValue Vector(float x, float y, float z, float w);
    static PropertyValue Texture(RenderId id);
    bool operator==(const PropertyValue& o) const;
};

class PropertyBlock {
public:
    void SetFloat(const std::string& name, float value) {
        values_[name] = PropertyValue::Float(value);
    }
    void SetInt(const std::string& name, int value) { values_[name] = PropertyValue::Int(value); }
    void SetColor(const std::string& name, Color value) {
        values_[name] = PropertyValue::Colour(value);
    }
    void SetVector(const std::string& name, float x, float y, float z, float w) {
        values_[name] = PropertyValue::Vector(x, y, z, w);
    }
    void SetTexture(const std::string& name, RenderId id) {
        values_[name] = PropertyValue::Texture(id);
    }
    void Set(const std::string& name, const PropertyValue& value) { values_[name] = value; }

    // Missing names read as 0 / black / the zero vector.
    float GetFloat(const std::string& name) const;
    int GetInt(const std::string& name) const;
    Color GetColor(const std::string& name) const;
    const PropertyValue* Find(const std::string& name) const;
    bool Has(const std::string& name) const { return values_.count(name) != 0; }

    bool Empty() const { return values_.empty(); }
    void Clear() { values_.clear(); }
    const std::map<std::string, PropertyValue>& Values() const { return values_; }

private:
    std::map<std::string, PropertyValue> values_;
};

}  // namespace engine
