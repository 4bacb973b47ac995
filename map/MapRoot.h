#pragma once
#include <vector>

#include "engine/core/NodeRef.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "framework/MapLight.h"
#include "framework/Singleton.h"
#include "map/ComponentRef.h"

class AreaPoint;
class Furniture_Camera;

// Everything seen through cameras: the tablet's cameras (0 is the player's view), their panning,
// the main light and the flickering lights. References are node paths from the scene's root node.
class MapRoot : public Singleton<MapRoot>, public MapLight {
public:
    std::vector<ComponentRef<Furniture_Camera>> cameras;
    std::vector<float> baseAngle;
    std::vector<bool> orient;
    float targetRoat = 0;
    float rotationY = 0;
    int lastCamera = 1;
    ComponentRef<engine::Light> mainLight;
    std::vector<ComponentRef<engine::Light>> lights;
    float timer = 0;
    engine::NodeRef studentRoot;
    engine::NodeRef volume;

    int nowCameraIndex() const { return nowCameraIndex_; }
    static engine::Camera* NowCamera();
    static engine::Camera* PlayerCamera();
    static AreaPoint* NowArea();
    static int AreaToIndex(const AreaPoint* area);
    void InitCamera();
    engine::Camera* ToCamera(int index);
    void SetLightIntensity() override;

    // Serves Seam<MapLight>, so applied settings reach the light.
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Furniture_Camera* CameraAt(int index) const;
    int nowCameraIndex_ = 0;
    int renderHook_ = 0;
};
