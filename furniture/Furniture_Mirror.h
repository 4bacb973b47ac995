#pragma once
#include "engine/render/Camera.h"
#include "furniture/Furniture_Base.h"

// A mirror that drains the player's sanity while he looks into it in the dark. Its reflection
// camera only runs while the player is near.
class Furniture_Mirror : public Furniture_Base {
public:
    ComponentRef<engine::Camera> mirror;

    bool CanOperate(NightUnit* unit) override;
    void InOperateUpdate() override;
    void Update() override;
};
