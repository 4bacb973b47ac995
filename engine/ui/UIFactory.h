#pragma once
// Builds widget nodes from code: the dropdown's list, the demo window, tests.
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/TextLayout.h"

namespace engine {
class Node;
}

namespace engine::ui {

class Button;
class Image;
class RectTransform;
class Sprite;
class Text;

class UIFactory {
public:
    // A node with a rect transform at `position` (from the anchors) of `size`.
    static RectTransform* Rect(Node* parent, const std::string& name, Vector2 anchorMin,
                               Vector2 anchorMax, Vector2 position, Vector2 size);
    // A rect transform that fills its parent.
    static RectTransform* Stretch(Node* parent, const std::string& name);
    static Image* AddImage(Node* node, Color color, std::shared_ptr<Sprite> sprite = nullptr);
    // A label filling `parent`.
    static Text* Label(Node* parent, const std::string& name, const std::string& text, int fontSize,
                       Color color, TextAnchor alignment = TextAnchor::MiddleCenter);
    // A coloured button with a centred label child named "Text".
    static Button* LabelledButton(Node* parent, const std::string& name, const std::string& label,
                                  Vector2 position, Vector2 size, Color background,
                                  int fontSize = 32);
};

}  // namespace engine::ui
