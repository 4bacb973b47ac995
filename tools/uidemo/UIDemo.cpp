#include "engine/ui/UIDemo.h"

#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDemoDriver.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIServer.h"

namespace engine::ui {

Node* UIDemo::Build(Node* root) {
    Node* canvasNode = root;
    if (!root || !root->GetComponent<Canvas>()) {
        canvasNode = Node::Create("UIDemoCanvas", root);
        canvasNode->AddComponent<Canvas>();
    }
    // The knob is generated; the gauge ring is a PNG beside the layout.
    UIServer::Get().RegisterSprite(Sprite::Disc("UI/Knob", 64, Color::white()));
    Node* demo = Resources::Instantiate("UI/UIDemo", canvasNode);
    if (!demo) return nullptr;

    Node* roster = demo->Find("roster");
    static const char* const kNames[] = {"经典夜", "惊魂夜", "挑战夜", "自定义夜",
                                         "第一夜", "第二夜", "第三夜", "第四夜"};
    for (int i = 0; i < 8; ++i) {
        RectTransform* cell =
            UIFactory::Rect(roster, "cell" + std::to_string(i), {0, 1}, {0, 1}, {0, 0}, {180, 110});
        UIFactory::AddImage(cell->node(), Color::Lerp(Color(0.25f, 0.3f, 0.45f, 1),
                                                      Color(0.55f, 0.2f, 0.25f, 1), i / 7.0f));
        UIFactory::Label(cell->node(), "Text", kNames[i], 32, Color::white());
    }
    demo->Find("buttons/come/label")->GetComponent<Text>()->SetText("开启门禁 (空格)");
    demo->Find("buttons/rescue/label")->GetComponent<Text>()->SetText("开启空调");
    demo->AddComponent<UIDemoDriver>();
    return demo;
}

}  // namespace engine::ui
