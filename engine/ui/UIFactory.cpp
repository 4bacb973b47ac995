/*
 * Creates nodes with a rect transform and adds the components that turn them into images, labels
 * and buttons. The builders stack: a label is a stretched rect with text, and a button is a
 * centred rect with an image, a Button component and a label child.
 */
#include "engine/ui/UIFactory.h"

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

RectTransform* UIFactory::Rect(Node* parent, const std::string& name, Vector2 anchorMin,
                               Vector2 anchorMax, Vector2 position, Vector2 size) {
    Node* node = Node::Create(name, parent);
    auto* rt = node->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

RectTransform* UIFactory::Stretch(Node* parent, const std::string& name) {
    // Anchors on opposite corners with a zero sizeDelta leave no margin on any side.
    return Rect(parent, name, {0, 0}, {1, 1}, {0, 0}, {0, 0});
}

Image* UIFactory::AddImage(Node* node, Color color, std::shared_ptr<Sprite> sprite) {
    auto* image = node->AddComponent<Image>();
    image->color = color;
    image->SetSprite(std::move(sprite));
    return image;
}

Text* UIFactory::Label(Node* parent, const std::string& name, const std::string& text, int fontSize,
                       Color color, TextAnchor alignment) {
    Node* node = Stretch(parent, name)->node();
    auto* label = node->AddComponent<Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    label->raycastTarget = false;  // a label never steals the press from its control
    return label;
}

Button* UIFactory::LabelledButton(Node* parent, const std::string& name, const std::string& label,
                                  Vector2 position, Vector2 size, Color background, int fontSize) {
    // Both anchors sit at the parent's middle, so position is an offset from there and size is the
    // full size.
    RectTransform* rt = Rect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    AddImage(rt->node(), background);
    auto* button = rt->node()->AddComponent<Button>();
    // As a child, the text is drawn after the image on the button's own node, so it lands on top.
    Label(rt->node(), "Text", label, fontSize, Color::white());
    return button;
}

}  // namespace engine::ui
