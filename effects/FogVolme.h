#pragma once
// The fog volume setting: strength, colour and distance of the full-screen fog pass. Several may
// live at once; the stack blends them by taking each active one in turn over the last (the later
// one wins where they overlap), as a global volume profile does. Templates author it as
//   {"type": "FogVolme", "intensity": 0.4, "fogColor": [0.05, 0.06, 0.08, 1], "distance": 12}
#include "engine/core/Component.h"
#include "engine/math/Color.h"

class FogVolme : public engine::Component {
public:
    float intensity = 0;
    engine::Color fogColor = engine::Color::white();
    float distance = 0;

    // Counts only while its strength is above 0.
    bool IsActive() const { return intensity > 0; }
    bool IsTileCompatible() const { return false; }
    void AddIntensity(float addValue) { intensity += addValue; }

    // The blended setting of every enabled volume on an active node; intensity 0 when there is none.
    struct Blend {
        float intensity = 0;
        engine::Color fogColor = engine::Color::white();
        float distance = 0;
    };
    static Blend Blended();
    // Copies the blend into the fog pass material ("_FogColor", "_FogIntensity", "_FogDistance"),
    // adding the pass to the server the first time. The pass skips itself at intensity 0.
    static void ApplyToPass();
    static constexpr const char* kPassMaterial = "FogPass";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static const bool registered_;
};
