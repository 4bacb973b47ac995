#pragma once
#include <bitset>
#include <cstddef>

namespace engine {

// Held / pressed / released flags for N buttons. Backends write the live state at any time;
// Commit() turns everything written since the previous Commit() into this frame's snapshot, so a
// press and a release between two frames both show up in the same frame.
template <std::size_t N>
class ButtonStates {
public:
    void Set(std::size_t i, bool down) {
        if (i >= N || live_[i] == down) return;  // repeats change nothing
        live_[i] = down;
        (down ? pendingDown_ : pendingUp_).set(i);
    }
    void Commit() {
        held_ = live_;
        down_ = pendingDown_;
        up_ = pendingUp_;
        pendingDown_.reset();
        pendingUp_.reset();
    }
    void Clear() { *this = ButtonStates{}; }

    bool Held(std::size_t i) const { return i < N && held_[i]; }
    bool Down(std::size_t i) const { return i < N && down_[i]; }
    bool Up(std::size_t i) const { return i < N && up_[i]; }
    bool AnyHeld() const { return held_.any(); }

private:
    std::bitset<N> live_, pendingDown_, pendingUp_;
    std::bitset<N> held_, down_, up_;
};

}  // namespace engine
