/*
 * Gives each object a unique increasing id and a shared life flag that outlives it, and passes
 * live objects to Runtime for destruction.
 */
#include "engine/core/Object.h"

#include "engine/core/Runtime.h"

namespace engine {

namespace {
std::uint64_t NextId() {
    static std::uint64_t next = 1;
    return next++;
}
}  // namespace

Object::Object() : alive_(std::make_shared<bool>(true)), id_(NextId()) {}

Object::~Object() { *alive_ = false; }

void Object::Destroy(Object* obj) {
    if (!obj || !obj->alive()) return;
    Runtime::Get().QueueDestroy(obj);
}

}  // namespace engine
