#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/NodeRef.h"
#include "framework/GameRoot.h"
#include "framework/Singleton.h"
#include "ui/ScreenFeature.h"

class OutpostData_SO;
class Wnd;
namespace engine {
class Material;
}

// Owns the windows (the canvas's children, set up once as the manager wakes, so a night started
// in its first frame finds them ready), moves between the title and a night, and drives the
// shared screen look: the monitor's noise bands and the light flicker every 0.3 s.
class WndManager : public Singleton<WndManager> {
public:
    enum class FeatureState { Close = 0, Front = 1, Custom = 2, Normal = 3, TimeStop = 4 };

    engine::NodeRef canvas;
    engine::NodeRef FpsDisplay;
    std::string empty;  // sprite path
    float timer = 0;
    static inline FeatureState featureState = FeatureState::Close;

    // Ends the night and returns to the title; atTitle runs once the title is there.
    static void Tofront(std::function<void()> atTitle = {});
    // Ends the night and starts the night the archive names.
    static void UnFormalGame();
    // Starts a night: loads the map, populates it and begins the night once it is there.
    static void LoadScene(std::shared_ptr<OutpostData_SO> outpost, bool isreminisc);
    static void SetFeature(FeatureState state);
    static void SetGameMode(GameRoot::GameType mode);

    static engine::Material* MonitoMaterial();
    static engine::Material* FogMaterial();
    static engine::Material* BlurMaterial();
    static ScreenFeature* Feature();
    static std::string Empty();
    // The window on the canvas child of that name, or null.
    static Wnd* FindWnd(const std::string& name);
    static void OpenWnd(const std::string& name, bool state = true);
    static bool IsOpen(const std::string& name);
    // Names of the open windows, in canvas order.
    static engine::Json OpenWindows();

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void SetupWindows();
    void NoiseBands();
    void LightFlicker();
    ScreenFeature feature_;
    int gameModeListener_ = 0;
};
