#pragma once
// The widget demo behind `--ui-demo`: every control of the toolkit on one screen with Chinese
// labels, usable with the mouse, fingers and a few keys.
namespace engine {
class Node;
}  // namespace engine

class UIDemo {
public:
    // Builds the demo window from data/UI/UIDemo.json under a canvas: `root` itself when it has
    // one, else a new canvas child. Null (with the reason logged) when the layout cannot be read.
    static engine::Node* Build(engine::Node* root);
};
