#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Base of scene nodes and components. Destroy marks an object dead at once (every Handle to it
// reads empty from then on) and frees it at the end of the frame.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool alive() const { return *alive_; }
    std::uint64_t instanceId() const { return id_; }
    virtual std::string GetName() const = 0;
    const std::shared_ptr<bool>& lifeToken() const { return alive_; }

    // Deferred destruction of a node (with its subtree) or a component. Null and dead objects are ignored.
    static void Destroy(Object* obj);

protected:
    void MarkDead() { *alive_ = false; }
    friend class Runtime;
    friend class Node;

private:
    std::shared_ptr<bool> alive_;
    std::uint64_t id_;
};

// Non-owning reference that reads empty once its object is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) : p_(p), life_(p ? p->lifeToken() : nullptr) {}

    T* Get() const { return (life_ && *life_) ? p_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    // The raw pointer it was made from, even after destruction: only for identity tests.
    const T* Identity() const { return p_; }
    void Reset() {
        p_ = nullptr;
        life_.reset();
    }

private:
    T* p_ = nullptr;
    std::shared_ptr<bool> life_;
};

}  // namespace engine
