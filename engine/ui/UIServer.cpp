#include "engine/ui/UIServer.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Display.h"
#include "engine/render/RenderServer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/OverlayBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITypes.h"

namespace engine::ui {

namespace {
// Tree order, passing each node's screen transform down instead of walking up per node.
// A canvas inside another is drawn in its own turn (its sorting order), not with its parent.
template <class F>
void Walk(Node* node, const Affine2D& parentToScreen, const Rect& parentRect, float alpha,
          F&& visit, bool root = true) {
    if (!node->alive() || !node->activeSelf()) return;
    Affine2D toScreen = parentToScreen;
    Rect rect = parentRect;
    const RectTransform* rt = RectTransform::Of(node);
    if (const Canvas* canvas = node->GetComponent<Canvas>()) {
        if (!root) return;
        toScreen = canvas->ToScreen();
        rect = canvas->CanvasRect();
    } else if (rt) {
        toScreen = parentToScreen * rt->LocalToParentIn(parentRect);
        rect = rt->RectIn(parentRect);
    }
    for (const CanvasGroup* g : node->GetComponents<CanvasGroup>())
        if (g->enabled()) alpha *= Mathf::Clamp01(g->alpha);
    if (rt)
        for (Graphic* g : node->GetComponents<Graphic>())
            if (g->enabled()) visit(*g, toScreen, rect, alpha);
    for (std::size_t i = 0; i < node->childCount(); ++i)
        Walk(node->GetChild(i), toScreen, rect, alpha, visit, false);
}
}  // namespace

UIServer& UIServer::Get() {
    static UIServer server;
    return server;
}

UIServer::UIServer() {
    UITypes::Register();
    // Layout first so hit tests see this frame's rectangles; input runs its own hook before ours.
    Runtime::Get().AddHook(FramePhase::BeginFrame, [this] {
        const Display* display = Display::Current();
        if (display && display->IsOpen())
            Canvas::SetScreenSize(Vector2(display->Width(), display->Height()));
        UpdateLayout();
        // A captured mouse steers the view and points at nothing on screen; fingers still count.
        events_.PollInput(!display || !display->IsMouseCaptured());
    });
    // Before the renderer's own frame (order 0), so the overlay lands in this frame.
    Runtime::Get().AddHook(
        FramePhase::Render, [this] { EndOfFrame(); }, -100);
}

GlyphAtlas* UIServer::Atlas() {
    if (!fontTried_) {
        fontTried_ = true;
        std::string errors;
        for (const char* family : kFontFamilies) {
            std::string error;
            font_ = Font::LoadFamily(family, error);
            if (font_) break;
            errors += (errors.empty() ? "" : "; ") + error;
        }
        if (font_)
            atlas_ = std::make_unique<GlyphAtlas>(*font_);
        else
            Log::Error("UI: no Chinese font, labels stay empty: " + errors);
    }
    return atlas_.get();
}

RenderId UIServer::AtlasTexture() {
    if (!atlas_) return 0;
    // A taller page is a new texture; otherwise only the rows that gained glyphs are re-sent.
    if (atlas_->HeightChanged()) atlasTexture_.Release();
    const RenderId id =
        atlasTexture_.Ensure(atlas_->Width(), atlas_->Height(), atlas_->Pixels().data());
    if (!atlas_->HeightChanged() && atlas_->Dirty())
        atlasTexture_.UpdateRows(atlas_->Width(), atlas_->DirtyY0(), atlas_->DirtyY1(),
                                 atlas_->Pixels().data());
    atlas_->ClearDirty();
    if (atlas_->Full() && !atlasFullReported_) {
        atlasFullReported_ = true;
        Log::Warning("UI: the glyph atlas is full; characters new from now on are left blank");
    }
    return id;
}

std::shared_ptr<Sprite> UIServer::LoadSprite(const std::string& path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    std::string error;
    std::shared_ptr<Sprite> sprite;
    if (Resources::Exists(path, ".png"))
        sprite = Sprite::LoadPng(Resources::FileFor(path, ".png"), error);
    else
        error = "no sprite \"" + path + "\" (looked for " + Resources::FileFor(path, ".png") + ")";
    if (!sprite) Log::Error("UI: " + error);
    sprites_[path] = sprite;  // a missing file is reported once, not every frame
    return sprite;
}

void UIServer::RegisterSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite) sprites_[sprite->Name()] = std::move(sprite);
}

namespace {
// A segment names a child; one that names none but is a number counts children from 0.
Node* Step(Node* node, const std::string& part) {
    if (part.empty() || part == ".") return node;
    if (Node* named = node->FindChild(part)) return named;
    if (part.size() > 4 || part.find_first_not_of("0123456789") != std::string::npos)
        return nullptr;
    const std::size_t index = std::stoul(part);
    return index < node->childCount() ? node->GetChild(index) : nullptr;
}
}  // namespace

Node* UIServer::FindPath(const std::string& path) const {
    for (Canvas* canvas : Canvas::All()) {
        if (!canvas->isActiveAndEnabled()) continue;
        Node* n = canvas->node();
        for (std::size_t start = 0; n && start <= path.size();) {
            const std::size_t slash = std::min(path.find('/', start), path.size());
            n = Step(n, path.substr(start, slash - start));
            start = slash + 1;
        }
        if (n) return n;
    }
    return nullptr;
}

void UIServer::UpdateLayout() {
    for (Canvas* canvas : Canvas::All())
        if (canvas->isActiveAndEnabled()) LayoutGroup::RebuildAll(canvas->node());
}

void UIServer::BuildOverlay(DrawList2D& out) {
    out.Clear();
    const auto canvases = Canvas::All();
    // Lay every label out first: new glyphs may grow the atlas, which changes its texture.
    for (Canvas* canvas : canvases) {
        if (!canvas->isActiveAndEnabled()) continue;
        Walk(canvas->node(), Affine2D{}, Rect(), 1,
             [](Graphic& g, const Affine2D&, const Rect& rect, float) {
                 if (auto* t = dynamic_cast<Text*>(&g)) t->Layout(rect);
             });
    }
    AtlasTexture();
    OverlayBuilder builder(out, Canvas::ScreenSize().y);
    for (Canvas* canvas : canvases) {
        if (!canvas->isActiveAndEnabled()) continue;
        Walk(canvas->node(), Affine2D{}, Rect(), 1,
             [&](Graphic& g, const Affine2D& toScreen, const Rect& rect, float alpha) {
                 g.Draw(builder, toScreen, rect, alpha);
             });
    }
}

void UIServer::EndOfFrame() {
    UpdateLayout();
    // A backend that shows nothing would throw the triangles away unread.
    RenderServer* server = RenderServer::Current();
    if (!server || !server->DrawsViews()) return;
    BuildOverlay(overlay_);
    server->SubmitOverlay(overlay_);
}

}  // namespace engine::ui
