#pragma once
// Base of the engine's servers: the runner (or a test) constructs one with its backend, and code
// reaches it through T::Current(), null when none runs. Servers nest: one built inside the life of
// another (a runner inside a test program) is current until it goes, then the outer one is again.
// Lifetimes must nest; a server is neither copied nor moved.
#include <cstdint>

namespace engine {

template <class T>
class Service {
public:
    static T* Current() { return current_; }
    // The current server if it is the one of that serial, else null: the ids one server handed
    // out mean nothing to another, even one built later at the same address.
    static T* CurrentIf(std::uint64_t serial) {
        return current_ && current_->Service::serial_ == serial ? current_ : nullptr;
    }
    // Unique to this server for the whole run: a later server may reuse its address, never this.
    std::uint64_t serial() const { return serial_; }

    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

protected:
    Service() : outer_(current_), serial_(++built_) { current_ = static_cast<T*>(this); }
    ~Service() {
        if (current_ == this) current_ = outer_;
    }

private:
    static inline T* current_ = nullptr;
    static inline std::uint64_t built_ = 0;
    T* outer_;
    std::uint64_t serial_;
};

}  // namespace engine
