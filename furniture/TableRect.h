#pragma once
#include "engine/math/Vector3.h"

// Where items are put down on a table, in the table's local space.
struct TableRect {
    engine::Vector3 center;
    engine::Vector3 extents;  // half sizes
};
