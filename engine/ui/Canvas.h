#pragma once
// The root of a UI tree. Its rectangle is the window measured in canvas units: a layout authored
// at the reference resolution keeps its proportions at any window size. A canvas below another
// is a layer of its own over the whole window, drawn and hit in its sorting order.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Affine2D.h"

namespace engine::ui {

class Canvas : public Component {
public:
    Vector2 referenceResolution{1920, 1080};
    // 0 scales with the window width, 1 with its height, between blends the two.
    float matchWidthOrHeight = 0.5f;
    // Higher orders are drawn later and hit first.
    int sortingOrder = 0;

    // Window size in pixels; every canvas follows the one the display reports.
    static void SetScreenSize(Vector2 pixels);
    static Vector2 ScreenSize();
    // Window pixels (y down, what the input server reports) to UI screen pixels (y up).
    static Vector2 WindowToScreen(Vector2 window) { return {window.x, ScreenSize().y - window.y}; }

    float scaleFactor() const;
    // The window in canvas units, centred on the canvas's origin.
    Rect CanvasRect() const;
    // Canvas units to screen pixels; the canvas rectangle is centred on the window.
    Affine2D ToScreen() const;

    // Live canvases, lowest sorting order first (creation order among equals).
    static std::vector<Canvas*> All();

    ~Canvas() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::ui
