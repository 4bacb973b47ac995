/*
 * Switches the view between cameras, sweeps the one on screen and flickers the lights. ToCamera
 * sets the current index, and the camera and area lookups, the render hook and LateUpdate all work
 * from it. Index 0 is treated apart: the hook draws nothing for it, it does not sweep, and
 * switching to it sends no event. InitCamera has to run before a camera can sweep, since it fills
 * the per-camera lists of angles and directions that LateUpdate reads.
 */
#include "map/MapRoot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "framework/ArchivesData_SO.h"
#include "framework/EventManager.h"
#include "framework/GameRoot.h"
#include "framework/Seam.h"
#include "furniture/Furniture_Camera.h"
#include "map/AreaPoint.h"
#include "map/BattleManager.h"
#include "map/MonitorPad.h"
#include "map/NamedMaterial.h"
#include "units/PlayerController.h"

namespace {
const bool kRegistered = engine::TypeRegistry::Component<MapRoot>("MapRoot")
                             .Field("cameras", &MapRoot::cameras)
                             .Field("mainLight", &MapRoot::mainLight)
                             .Field("lights", &MapRoot::lights)
                             .Field("studentRoot", &MapRoot::studentRoot)
                             .Field("volume", &MapRoot::volume)
                             .Done();

float Yaw(const engine::Node* n) { return n->eulerAngles().y; }
}  // namespace

Furniture_Camera* MapRoot::CameraAt(int index) const {
    return index >= 0 && index < static_cast<int>(cameras.size()) ? cameras[index].Get() : nullptr;
}

engine::Camera* MapRoot::NowCamera() {
    MapRoot* m = Instance();
    Furniture_Camera* c = m ? m->CameraAt(m->nowCameraIndex_) : nullptr;
    return c ? c->camera.Get() : nullptr;
}

engine::Camera* MapRoot::PlayerCamera() {
    MapRoot* m = Instance();
    Furniture_Camera* c = m ? m->CameraAt(0) : nullptr;
    return c ? c->camera.Get() : nullptr;
}

// The area is matched by the camera it holds, not by index. Null covers the player's own view, a
// missing camera and a camera that no area holds.
AreaPoint* MapRoot::NowArea() {
    MapRoot* m = Instance();
    if (!m || m->nowCameraIndex_ == 0) return nullptr;
    engine::Camera* now = NowCamera();
    if (!now) return nullptr;
    for (AreaPoint* a : BattleManager::AreaPoint())
        if (a->Camera() == now) return a;
    return nullptr;
}

int MapRoot::AreaToIndex(const AreaPoint* area) {
    MapRoot* m = Instance();
    if (!m || !area) return -1;
    for (size_t i = 0; i < m->cameras.size(); ++i)
        if (Furniture_Camera* c = m->cameras[i].Get(); c && c->area.Get() == area)
            return static_cast<int>(i);
    return -1;
}

void MapRoot::InitCamera() {
    // A reloaded map's view must take the screen: the last map's camera held it until it went.
    if (engine::Camera* view = PlayerCamera()) view->MakeMain();
    SetLightIntensity();
    baseAngle.clear();
    orient.clear();
    // Each entry adds one angle and one direction, even when its camera is missing, so an index
    // means the same camera in all three lists.
    for (const auto& ref : cameras) {
        Furniture_Camera* c = ref.Get();
        engine::Camera* cam = c ? c->camera.Get() : nullptr;
        baseAngle.push_back(cam ? Yaw(cam->node()) : 0);
        orient.push_back(engine::Random::Range(0, 100) < 50);
    }
}

void MapRoot::SetLightIntensity() {
    engine::Light* light = mainLight.Get();
    if (!light) return;
    ArchivesData_SO* arch = ArchivesData_SO::playArchive();
    // With vLight at 0.5 a Normal game gets 0.5 + 0.01 + 0.025 = 0.535; with no archive the sum
    // starts from 0.
    float v = (arch ? arch->vLight : 0) + 0.01f;
    if (GameRoot::NowGameType() == GameRoot::GameType::Normal) v += 0.025f;
    light->SetIntensity(v);
}

engine::Camera* MapRoot::ToCamera(int index) {
    const int old = nowCameraIndex_;
    // Only monitor cameras are switched off here; the player's camera at index 0 stays as it was.
    if (old > 0)
        if (Furniture_Camera* c = CameraAt(old); c && c->camera.Get())
            c->camera->node()->SetActive(false);
    Furniture_Camera* next = CameraAt(index);
    if (next && next->camera.Get()) next->camera->node()->SetActive(true);
    float noise = GameRoot::NowGameType() == GameRoot::GameType::Terror ? 0.1f : 0;
    if (index > 0 && next) {
        if (next->inOperate) noise = 1.5f;
        // Taking the larger value keeps an operated camera at 1.5, while a flash alone lifts 0 or
        // 0.1 to 1.0.
        if (AreaPoint* a = next->area.Get(); a && a->inFlash > 0) noise = std::max(noise, 1.0f);
    }
    NamedMaterial::SetMonitorNoise(noise);
    if (index > 0) lastCamera = index;
    // Stored before the event below is sent, because NowArea reads this index and would otherwise
    // report the previous camera's area.
    nowCameraIndex_ = index;
    // A student carried into the room wrecks the camera that now shows her.
    if (next && !next->inOperate)
        if (NightUnit* carried = BattleManager::CarriedOnBack())
            if (auto* player = dynamic_cast<PlayerController*>(BattleManager::Player.Get());
                player && next->area.Get() && next->area.Get() == player->Area())
                next->Handle(carried);
    if (MonitorPad* pad = Seam<MonitorPad>::Get()) pad->SetCameraBtn(old, index);
    if (index > 0) EventManager::Trigger<AreaPoint*>("ToCamera", NowArea());
    return next ? next->camera.Get() : nullptr;
}

void MapRoot::Awake() {
    Singleton<MapRoot>::Awake();
    if (Instance() == this) Seam<MapLight>::Serve(this);
}

void MapRoot::Start() {
    for (const auto& l : lights)
        if (engine::Light* light = l.Get()) light->node()->SetActive(false);
    // The tablet's picture is asked for before every frame is drawn.
    engine::Handle<MapRoot> self(this);
    // The captured handle reads empty once the map is gone, so the callback then does nothing
    // instead of touching a dead object.
    renderHook_ = engine::Runtime::Get().AddHook(engine::FramePhase::BeforeRender, [self] {
        if (!self || self->nowCameraIndex_ <= 0) return;
        if (engine::Camera* c = NowCamera(); c && c->isActiveAndEnabled()) c->Render();
    });
}

void MapRoot::OnDestroy() {
    if (renderHook_) engine::Runtime::Get().RemoveHook(renderHook_);
    renderHook_ = 0;
    Singleton<MapRoot>::OnDestroy();
}

void MapRoot::Update() {
    timer += engine::Time::deltaTime();
    if (timer < 0.3f) return;
    for (const auto& l : lights) {
        engine::Light* light = l.Get();
        if (!light) continue;
        float r = engine::Random::Range(0.6f, 1.0f);
        // A low roll blacks out a light only if it was brighter than 0.6. At 0.8 a roll of 0.62
        // gives 0; the same roll at the next step finds 0 and relights it to 0.62, so a light is
        // never dark for two steps running.
        if (r < 0.65f && light->intensity() > 0.6f) r = 0;
        light->SetIntensity(r);
    }
    timer = 0;
}

void MapRoot::LateUpdate() {
    const int i = nowCameraIndex_;
    Furniture_Camera* fc = CameraAt(i);
    engine::Camera* cam = fc ? fc->camera.Get() : nullptr;
    if (i == 0 || !fc || !cam || fc->inOperate || fc->LockCamera) return;
    if (i >= static_cast<int>(baseAngle.size()) || i >= static_cast<int>(orient.size())) return;
    engine::Node* n = cam->node();
    const float s = orient[i] ? 1.0f : -1.0f;
    rotationY = Yaw(n);
    // The sweep swings 25 degrees to either side of the base angle: a base of 90 gives targets of
    // 115 and 65. The blend below slows as the gap closes, so the direction flips once within 6
    // degrees rather than on arrival.
    targetRoat = baseAngle[i] + 25 * s;
    // Compared and blended along the shortest turn, so a sweep across north turns back too.
    if (std::abs(engine::Mathf::DeltaAngle(rotationY, targetRoat)) < 6) {
        orient[i] = !orient[i];
        targetRoat += 80 * s;
    }
    // Each frame closes a share of the remaining gap: 25 degrees at a 0.02 s frame moves 25 *
    // 0.008 = 0.2. The clamp keeps a very long frame from overshooting.
    rotationY += engine::Mathf::DeltaAngle(rotationY, targetRoat) *
                 engine::Mathf::Clamp01(engine::Time::deltaTime() * 0.4f);
    engine::Vector3 e = n->eulerAngles();
    n->SetEulerAngles({e.x, rotationY, e.z});
}
