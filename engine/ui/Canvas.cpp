#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIServer.h"

namespace engine::ui {

namespace {
Vector2 g_screen{1920, 1080};
std::vector<Canvas*> g_live;
}  // namespace

void Canvas::SetScreenSize(Vector2 pixels) {
    if (pixels.x >= 1 && pixels.y >= 1) g_screen = pixels;
}

Vector2 Canvas::ScreenSize() { return g_screen; }

float Canvas::scaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // Blend in log space so a window twice as wide and half as tall keeps scale 1.
    const float w = std::log2(g_screen.x / referenceResolution.x);
    const float h = std::log2(g_screen.y / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(w + (h - w) * m);
}

Rect Canvas::CanvasRect() const {
    const Vector2 size = g_screen / scaleFactor();
    return Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y);
}

Affine2D Canvas::ToScreen() const {
    const float s = scaleFactor();
    return Affine2D::Translate(g_screen * 0.5f) * Affine2D::Scale({s, s});
}

std::vector<Canvas*> Canvas::All() {
    std::vector<Canvas*> out = g_live;
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

// A node freed outside the frame loop never runs OnDisable; never leave a dangling entry.
Canvas::~Canvas() { OnDisable(); }

// The first canvas brings the UI service into the frame loop: a window built only from data
// would otherwise never be drawn or clicked.
void Canvas::Awake() {
    UIServer::Get();
    node()->GetOrAddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    if (std::find(g_live.begin(), g_live.end(), this) == g_live.end()) g_live.push_back(this);
}

void Canvas::OnDisable() {
    g_live.erase(std::remove(g_live.begin(), g_live.end(), this), g_live.end());
}

}  // namespace engine::ui
