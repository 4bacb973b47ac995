#pragma once

// Flags of a kind of furniture, stored as their authored numbers.
enum class FurnitureFlag {
    AutoOperate = 0,
    OnlyPlayer = 1,
    AllowInOperate = 2,
    StartCloseAnim = 3,
    OperatePlayAnim = 4,
    Disposable = 5,
    Immediately = 6,
    StudentIgnore = 7,
    OnlyStudent = 8,
    Preference = 9,
};
