/*
 * Puts the widget demo together from a layout resource and fills in what the layout leaves to
 * code: the roster cells and two toggle captions. It finds or makes a canvas, registers the knob
 * sprite, instantiates the layout and finally attaches the driver that makes the controls respond.
 */
#include "tools/uidemo/UIDemo.h"

#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIServer.h"
#include "tools/uidemo/UIDemoDriver.h"

engine::Node* UIDemo::Build(engine::Node* root) {
    engine::Node* canvasNode = root;
    // A null root also ends up here, and the new canvas then has no parent.
    if (!root || !root->GetComponent<engine::ui::Canvas>()) {
        canvasNode = engine::Node::Create("UIDemoCanvas", root);
        canvasNode->AddComponent<engine::ui::Canvas>();
    }
    // The knob is generated; the gauge ring is a PNG beside the layout.
    engine::ui::UIServer::Get().RegisterSprite(
        engine::ui::Sprite::Disc("UI/Knob", 64, engine::Color::white()));
    engine::Node* demo = engine::Resources::Instantiate("UI/UIDemo", canvasNode);
    if (!demo) return nullptr;

    engine::Node* roster = demo->Find("roster");
    static const char* const kNames[] = {"经典夜", "惊魂夜", "挑战夜", "自定义夜",
                                         "第一夜", "第二夜", "第三夜", "第四夜"};
    for (int i = 0; i < 8; ++i) {
        engine::ui::RectTransform* cell = engine::ui::UIFactory::Rect(
            roster, "cell" + std::to_string(i), {0, 1}, {0, 1}, {0, 0}, {180, 110});
        // i / 7 runs from 0 to 1 over the eight cells, so the first is plain blue and the last
        // plain red.
        engine::ui::UIFactory::AddImage(
            cell->node(), engine::Color::Lerp(engine::Color(0.25f, 0.3f, 0.45f, 1),
                                              engine::Color(0.55f, 0.2f, 0.25f, 1), i / 7.0f));
        engine::ui::UIFactory::Label(cell->node(), "Text", kNames[i], 32, engine::Color::white());
    }
    demo->Find("buttons/come/label")->GetComponent<engine::ui::Text>()->SetText("开启门禁 (空格)");
    demo->Find("buttons/rescue/label")->GetComponent<engine::ui::Text>()->SetText("开启空调");
    // The driver looks up its widgets by path from its own node, so it must sit on the layout's
    // root.
    demo->AddComponent<UIDemoDriver>();
    return demo;
}
