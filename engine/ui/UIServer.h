#pragma once
// The UI service: the font and its glyph atlas, sprites by resource path, pointer events, and
// the per-frame work (layout, then input at the start of a frame; layout, then drawing at its
// end). Everything but the texture uploads works without a GPU.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/render/DrawList2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UITexture.h"

namespace engine {
class Node;
}

namespace engine::ui {

class UIServer {
public:
    // Families tried in order for every label.
    static constexpr const char* kFontFamilies[] = {"WenQuanYi Micro Hei", "Noto Sans CJK SC"};

    static UIServer& Get();

    // Null when no Chinese font is installed (said once in the log).
    GlyphAtlas* Atlas();
    // Sends new glyphs to the render server and returns the atlas texture.
    RenderId AtlasTexture();

    // "Image/lightA" reads data/Image/lightA.png once; generated sprites registered by name are
    // found the same way. Null, with one logged error naming the path, when there is neither.
    std::shared_ptr<Sprite> LoadSprite(const std::string& path);
    void RegisterSprite(std::shared_ptr<Sprite> sprite);

    EventSystem& Events() { return events_; }

    // The node at "Window/child/button" below a live canvas, or null. A number names the child
    // at that index when no child has it as its name ("MonitoWnd/btnGroup/1").
    Node* FindPath(const std::string& path) const;

    // Runs every layout group of every live canvas.
    void UpdateLayout();
    // The frame's UI triangles, canvases in sorting order, nodes in tree order.
    void BuildOverlay(DrawList2D& out);

private:
    UIServer();
    void EndOfFrame();

    std::unique_ptr<Font> font_;
    std::unique_ptr<GlyphAtlas> atlas_;
    bool fontTried_ = false;
    bool atlasFullReported_ = false;
    UITexture atlasTexture_;
    std::map<std::string, std::shared_ptr<Sprite>> sprites_;
    EventSystem events_;
    DrawList2D overlay_;
};

}  // namespace engine::ui
