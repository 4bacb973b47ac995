/*
 * Packs shader inputs of several types into one tagged value and reads them back by name. The
 * factories fill the slots a type needs and leave the rest at zero, which lets equality compare
 * every slot. The getters go through Find and do not check the stored type.
 */
#include "engine/render/PropertyBlock.h"

#include <cmath>

namespace engine {

PropertyValue PropertyValue::Float(float f) {
    PropertyValue p;
    p.type = PropertyType::Float;
    p.v[0] = f;
    return p;
}

PropertyValue PropertyValue::Int(int i) {
    PropertyValue p;
    p.type = PropertyType::Int;
    // Whole numbers beyond 16777216 (2^24) may be rounded, as a float cannot hold them all.
    p.v[0] = static_cast<float>(i);
    return p;
}

PropertyValue PropertyValue::Colour(Color c) {
    PropertyValue p;
    p.type = PropertyType::Color;
    p.v[0] = c.r;
    p.v[1] = c.g;
    p.v[2] = c.b;
    p.v[3] = c.a;
    return p;
}

PropertyValue PropertyValue::Vector(float x, float y, float z, float w) {
    PropertyValue p;
    p.type = PropertyType::Vector;
    p.v[0] = x;
    p.v[1] = y;
    p.v[2] = z;
    p.v[3] = w;
    return p;
}

PropertyValue PropertyValue::Texture(RenderId id) {
    PropertyValue p;
    p.type = PropertyType::Texture;
    p.texture = id;
    return p;
}

// The type counts too, so Float(1) and Int(1) differ.
bool PropertyValue::operator==(const PropertyValue& o) const {
    return type == o.type && texture == o.texture && v[0] == o.v[0] && v[1] == o.v[1] &&
           v[2] == o.v[2] && v[3] == o.v[3];
}

// The pointer refers into the map: setting the same name again changes the value behind it, and
// Clear leaves it dangling.
const PropertyValue* PropertyBlock::Find(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

float PropertyBlock::GetFloat(const std::string& name) const {
    const PropertyValue* p = Find(name);
    return p ? p->v[0] : 0.0f;
}

int PropertyBlock::GetInt(const std::string& name) const {
    const PropertyValue* p = Find(name);
    // Rounds rather than truncates, so a stored 2.9999 reads as 3.
    return p ? static_cast<int>(std::lround(p->v[0])) : 0;
}

Color PropertyBlock::GetColor(const std::string& name) const {
    const PropertyValue* p = Find(name);
    return p ? Color{p->v[0], p->v[1], p->v[2], p->v[3]} : Color::clear();
}

}  // namespace engine
