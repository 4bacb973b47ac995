#pragma once
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Color.h"
#include "engine/render/PropertyBlock.h"

namespace engine {
class MeshRenderer;
namespace ui {
class Sprite;
}
}  // namespace engine

// A four-component shader vector such as a texture's scale and offset.
struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// A batch of material overrides for a group of renderers: it starts from the first renderer's
// overrides, takes named values, and End applies the block to every renderer of the group.
// One shared block serves every batch, so open, set and end one batch before the next.
class SetMat {
public:
    std::vector<engine::MeshRenderer*> list;

    SetMat& Set(const std::string& name, float value);
    SetMat& Set(const std::string& name, int value);  // passed on as a 16-bit integer
    SetMat& Set(const std::string& name, engine::Color value);
    SetMat& Set(const std::string& name, const std::shared_ptr<engine::ui::Sprite>& sprite);
    SetMat& Set(const std::string& name, Vec4 value);
    // Any other value type writes nothing.
    template <class T>
    SetMat& Set(const std::string&, const T&) {
        engine::Log::Error(std::string("错误:无法使用类型") + typeid(T).name());
        return *this;
    }
    template <class T>
    SetMat& Set(const std::vector<std::string>& names, const std::vector<T>& values) {
        for (size_t i = 0; i < names.size() && i < values.size(); ++i) Set(names[i], values[i]);
        return *this;
    }
    void End();

    static engine::PropertyBlock& mpb();
};
