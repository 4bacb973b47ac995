#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/math/Color.h"

namespace engine {
class Node;
namespace ui {
class Image;
class Sprite;
class Text;
}  // namespace ui
}  // namespace engine
struct JumpInfo;

// The widget operations every window uses. A missing node, image, label or button makes the
// operation do nothing, so a window with a trimmed layout still runs.
class WndRootTool {
public:
    static void SetActive(engine::Node* node, bool state = true);
    // The descendant at path "a/b", or null.
    static engine::Node* GetTrans(engine::Node* node, const std::string& name);
    static engine::ui::Image* GetImage(engine::Node* node, const std::string& path = "");
    static engine::ui::Text* GetText(engine::Node* node, const std::string& path = "");
    // Adds an image when the node has none; an unchanged sprite is not set again.
    static void SetSprite(engine::Node* node, std::shared_ptr<engine::ui::Sprite> sprite);
    static void SetSprite(engine::Node* node, const std::string& path);
    static void SetSizeDelta(engine::Node* node, float width, float height);
    static void SetText(engine::Node* node, const std::string& context = "");
    static void SetText(engine::Node* node, int num);
    // The node's label, else its image.
    static void SetColor(engine::Node* node, engine::Color color);
    static void SetCilck(engine::Node* node, std::function<void()> action);
    static void ClickButton(engine::Node* node);
    static void SetButtonInteractable(engine::Node* node, bool state);
    static bool ButtonInteractable(engine::Node* node);
    static void SetFill(engine::Node* node, float amount);
    static float Fill(engine::Node* node);
    // Plays a state on the node's animator; false when it has none.
    static bool PlayAnim(engine::Node* node, const std::string& state, int layer = 0,
                         float normalizedTime = -1);
    // A window's jump button: opens or closes its target, with its animation and clip.
    static void BindJump(const JumpInfo& jump);
    // A one-shot window sound; a clip that is not there is skipped by the audio service.
    static void PlayClip(const std::string& clip);
};
