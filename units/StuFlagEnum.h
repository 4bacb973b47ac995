/*
 * Numbers the student flags and ties them to the named-enum codec.
 */
#pragma once
#include "framework/NamedEnumCodec.h"

// Flags of a student's definition that change how she behaves.
enum class StuFlagEnum {
    // Explicit values keep each number fixed when entries are added or moved.
    Boss = 0,
    LookSlow = 1,
    LookExciting = 2,
    CheckDed = 3,
    NoUpdateCheckTime = 4,
    NoCheckLastFurniture = 5,
    DisruptMonitor = 6,
    Earplug = 7,
    AlwayTeleport = 8,
    LowSanLock = 9,
    Hunter = 10,
    UnableCrawl = 11,
    LikePipe = 12,
    NoThreat = 13,
    NotChecking = 14,
    NoTeleport = 15,
    Strong = 16,
    NoLockCamera = 17,
};

// The specialisation must be declared before any use that would instantiate the general table.
template <>
const EnumTable EnumText<StuFlagEnum>::table;

template <>
struct engine::FieldCodec<StuFlagEnum> : NamedEnumCodec<StuFlagEnum> {};
