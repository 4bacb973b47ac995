/*
 * Registers the voice-line asset with its category names, and finds a category's lines by a linear
 * search.
 */
#include "units/UnitAudioData_SO.h"

template <>
const EnumTable EnumText<UnitAudioState>::table = {
    {0, "AVOID", "闪现"},
    {1, "Jump", "跳杀"},
    {2, "Move", "移动"},
    {3, "Attack", "攻击"},
    {4, "Dead", "死亡"},
    {5, "Flee", "逃跑"},
    {6, "Chase", "追击"},
    {7, "Other1", "其他1"},
    {8, "Other2", "其他2"},
    {9, "Other3", "其他3"},
    {10, "LostTarget", "丢失目标"},
};

namespace {
const bool kLine = engine::TypeRegistry::Struct<UnitAudioData>("UnitAudioData")
                       .Field("Type", &UnitAudioData::Type)
                       .Field("Data", &UnitAudioData::Data)
                       .Done();
const bool kAsset = engine::TypeRegistry::Asset<UnitAudioData_SO>("UnitAudioData_SO")
                        .Field("data", &UnitAudioData_SO::data)
                        .Done();
}  // namespace

// With two Move entries the second is never reached. A category that is present but has no lines
// gives a pointer to an empty list, not null. The pointer leads into data, so it must not be kept
// once data changes.
const std::vector<KVP<std::string, std::string>>* UnitAudioData_SO::operator[](
    UnitAudioState type) const {
    for (const UnitAudioData& d : data)
        if (d.Type == type) return &d.Data;
    return nullptr;
}
