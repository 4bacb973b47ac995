/*
 * Translates between layer names and numbers through one table and combines names into masks.
 */
#include "engine/core/Layers.h"

namespace engine {

namespace {
// The position in the table is the layer number, so the order must match the constants in Layers.
const char* const kNames[Layers::Count] = {"Default",  "Ground", "Prop", "Glass",
                                           "Obstacle", "Unit",   "UI"};
}

int Layers::NameToLayer(const std::string& name) {
    for (int i = 0; i < Count; ++i)
        if (name == kNames[i]) return i;
    return -1;
}

const char* Layers::LayerToName(int layer) {
    return layer >= 0 && layer < Count ? kNames[layer] : "";
}

unsigned Layers::Mask(std::initializer_list<const char*> names) {
    unsigned m = 0;
    for (const char* n : names) {
        int l = NameToLayer(n);
        // Unknown names add no bit; "Ground" and "Unit" give 2 | 32 = 34.
        if (l >= 0) m |= 1u << l;
    }
    return m;
}

}  // namespace engine
