#pragma once
// Bullet-side state of one collider; only the physics sources include this.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

struct Collider::Body {
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
    Frame frame;             // pose as of the last sync
    std::vector<float> key;  // shape numbers the current shape was built from
    // What the last sync read: the node's transform version, the shape numbers and local centre.
    std::uint64_t version = 0;
    std::vector<float> numbers;
    bool inWorld = false;
};

}  // namespace engine
