#pragma once
#include "engine/render/Camera.h"
#include "furniture/Furniture_Base.h"

// A surveillance camera as furniture: inOperate means wrecked; relatedTrans shows while wrecked.
class Furniture_Camera : public Furniture_Base {
public:
    ComponentRef<engine::Camera> camera;
    bool LockCamera = false;

    bool CanOperate(NightUnit* unit) override;
    void Operate() override;
};
