#pragma once
// A light at its node: directional lights and spots shine along the node's forward. A flashlight is
// a spot light on a child of the camera's node. Templates author it as
//   {"type": "Light", "lightType": 1, "color": [1, 0.9, 0.8, 1], "intensity": 1, "range": 10,
//    "spotAngle": 45}   (lightType 0 directional, 1 point, 2 spot)
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderComponent.h"

namespace engine {

class Light : public RenderComponent<Light, &RenderServer::DestroyLight, &RenderServer::GetLight> {
public:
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

    void Awake() override;
    static void SyncAll();

private:
    void Show(bool shown) override;
    void Push();
    int type_ = static_cast<int>(LightType::Point);
    Color color_ = Color::white();
    float intensity_ = 1, range_ = 10, spotAngle_ = 45;
    static const bool registered_;
};

}  // namespace engine
