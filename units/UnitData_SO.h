#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "framework/SharedAssetCodec.h"
#include "units/UnitAttrData_SO.h"
#include "units/UnitAudioData_SO.h"

class AreaPoint;
class StudentController;

// A student's definition, authored as {"asset": "UnitData_SO", ...}. Each student of a night
// works on her own copy, whose Init turns the grades into the numbers her rules read.
class UnitData_SO {
public:
    engine::Handle<StudentController> unit;
    int id = 0;  // roster order
    std::string name;
    std::string Identifier;
    std::string customIcon;  // sprite path under "Image/"
    std::string haloIcon;    // sprite path under "Image/"
    std::string music;       // clip path under "Audio/", played while she hunts
    std::shared_ptr<const UnitAudioData_SO> AudioCfg;
    std::shared_ptr<const UnitAttrData_SO> AttrCfg;
    int attackMinCount = 0;
    int attackMaxCount = 1;
    std::vector<std::string> messages;

    // Preferred rooms; handles, so a night's rooms never outlive their scene here.
    std::vector<engine::Handle<AreaPoint>> path;
    float speed = 0;
    float sightRange = 0;
    float physicalMax = 0;
    float physicalRe = 0;
    float attackSpeed = 0;
    float mysterious = 0;
    float ignoble = 0;
    float surprise = 0;
    float resistance = 0;

    // Binds the copy to its student and derives the numbers from the grades.
    void Init(StudentController* student);
    // The preferred rooms, resolved from their names the first time they are asked for.
    const std::vector<engine::Handle<AreaPoint>>& Path();
    bool HasFlag(StuFlagEnum flag) const { return AttrCfg && AttrCfg->HasFlag(flag); }
};

template <>
struct engine::FieldCodec<std::shared_ptr<const UnitAttrData_SO>>
    : SharedAssetCodec<UnitAttrData_SO> {};
template <>
struct engine::FieldCodec<std::shared_ptr<const UnitAudioData_SO>>
    : SharedAssetCodec<UnitAudioData_SO> {};
template <>
struct engine::FieldCodec<std::shared_ptr<const UnitData_SO>> : SharedAssetCodec<UnitData_SO> {};
