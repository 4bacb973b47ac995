#pragma once
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "furniture/Furniture_Base.h"

// A mirror that drains the player's sanity while he looks into it in the dark. Its reflection
// camera only runs while the player is near, and then its picture is on `glass`.
class Furniture_Mirror : public Furniture_Base {
public:
    ComponentRef<engine::Camera> mirror;
    ComponentRef<engine::MeshRenderer> glass;

    bool CanOperate(NightUnit* unit) override;
    void InOperateUpdate() override;
    void Update() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowReflection();
    int renderHook_ = 0;
    bool showing_ = false;
};
