#pragma once
#include <initializer_list>
#include <string>

namespace engine {

// Collision layers by name. A mask has bit (1 << layer) set for each layer it includes.
struct Layers {
    static constexpr int Default = 0;
    static constexpr int Ground = 1;
    static constexpr int Prop = 2;
    static constexpr int Glass = 3;
    static constexpr int Obstacle = 4;
    static constexpr int Unit = 5;
    static constexpr int UI = 6;
    static constexpr int Count = 7;

    // -1 for an unknown name.
    static int NameToLayer(const std::string& name);
    static const char* LayerToName(int layer);
    static unsigned Mask(std::initializer_list<const char*> names);
    static constexpr unsigned All = ~0u;
};

}  // namespace engine
