#pragma once
#include <cstdint>

namespace engine {
class Material;
}

// The full-screen look over the main view: the darkness-and-light pass, the monitor pass and the
// blur, in that order after the fog. Installed once on the render server; without one (a test
// with no server) the materials are null and switching does nothing.
class ScreenFeature {
public:
    void Install();
    void SetActive(bool on);
    bool active() const { return active_; }

    engine::Material* Fog() const;
    engine::Material* Monitor() const;
    engine::Material* Blur() const;

private:
    std::uint32_t passes_[3] = {0, 0, 0};
    bool active_ = false;
};
