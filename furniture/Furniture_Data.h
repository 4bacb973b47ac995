#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "furniture/FurnitureFlag.h"

// One kind of furniture, authored as a data asset ({"asset": "Furniture_Data", ...}).
class Furniture_Data {
public:
    std::string furnitureName;
    std::string audioPath;
    float audioRange = 0;
    float audioTime = 0;
    std::string provideProp;  // item template path, "" for none
    std::vector<FurnitureFlag> flags;

    bool operator[](FurnitureFlag flag) const;
};

namespace engine {
// A furniture's cfg is the path of its data asset, or the data written inline as an object.
template <>
struct FieldCodec<std::shared_ptr<Furniture_Data>> {
    static bool Read(const Json& j, std::shared_ptr<Furniture_Data>& v, ReadContext& ctx,
                     const std::string& key);
    static Json Write(const std::shared_ptr<Furniture_Data>& v);
};
}  // namespace engine
