#pragma once
// Bullet-side state of one collider; only the physics sources include this.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

struct Collider::Body {
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
    Frame frame;             // pose as of the last sync
    std::vector<float> key;  // shape numbers the current shape was built from
    bool inWorld = false;
};

}  // namespace engine
