#pragma once
// A light at its node: directional lights and spots shine along the node's forward. A flashlight is
// a spot light on a child of the camera's node. Templates author it as
//   {"type": "Light", "lightType": 1, "color": [1, 0.9, 0.8, 1], "intensity": 1, "range": 10,
//    "spotAngle": 45}   (lightType 0 directional, 1 point, 2 spot)
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Light : public Component {
public:
    ~Light() override;

    float intensity() const { return intensity_; }
    void SetIntensity(float v);  // flicker writes this every frame; negative counts as 0
    Color color() const { return color_; }
    void SetColor(Color c);
    float range() const { return range_; }
    void SetRange(float r);
    float spotAngle() const { return spotAngle_; }
    void SetSpotAngle(float degrees);
    LightType type() const { return static_cast<LightType>(type_); }
    void SetType(LightType t);

    std::uint32_t id() const { return id_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void SyncAll();

private:
    void Release();
    void Push();
    std::uint32_t id_ = 0;
    int type_ = static_cast<int>(LightType::Point);
    Color color_ = Color::white();
    float intensity_ = 1, range_ = 10, spotAngle_ = 45;
    static const bool registered_;
};

}  // namespace engine
