#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "UIFixture.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderServer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

using namespace engine;
using namespace engine::ui;

using OverlayTest = UIFixture;

TEST_F(OverlayTest, ImagesAndLabelsBecomeFlippedTrianglesInTreeOrder) {
    RenderServer server(std::make_unique<NullBackend>());
    // A 200 x 100 panel at the bottom-left corner of the window.
    RectTransform* panel =
        UIFactory::Rect(canvasNode, "panel", {0, 0}, {0, 0}, {100, 50}, {200, 100});
    UIFactory::AddImage(panel->node(), Color(1, 0, 0, 1));
    Text* label = UIFactory::Label(panel->node(), "label", "噩梦<color=#10607E>结束了</color>", 32,
                                   Color::white());

    DrawList2D list;
    UIServer::Get().BuildOverlay(list);
    ASSERT_EQ(list.commands.size(), 2u);  // the untextured panel, then the glyph atlas
    EXPECT_EQ(list.commands[0].texture, 0u);
    EXPECT_NE(list.commands[1].texture, 0u);
    EXPECT_EQ(list.commands[0].indexCount, 6u);
    EXPECT_EQ(list.commands[1].indexCount, 5u * 6u);  // five glyphs
    // Draw-list y runs down from the window's top: the panel covers rows 980 to 1080.
    float minY = 1e9, maxY = -1e9;
    for (std::uint32_t i = 0; i < 6; ++i) {
        minY = std::min(minY, list.vertices[list.indices[i]].y);
        maxY = std::max(maxY, list.vertices[list.indices[i]].y);
    }
    EXPECT_FLOAT_EQ(minY, 980);
    EXPECT_FLOAT_EQ(maxY, 1080);
    // Two colours of glyphs.
    std::set<std::tuple<int, int, int>> colours;
    for (std::uint32_t i = 0; i < list.commands[1].indexCount; ++i) {
        const Vertex2D& v = list.vertices[list.indices[list.commands[1].firstIndex + i]];
        colours.insert({v.r, v.g, v.b});
    }
    EXPECT_EQ(colours.size(), 2u);
    EXPECT_TRUE(colours.count({0x10, 0x60, 0x7E}));

    // A camera picture is drawn with its own texture, flipped when asked.
    RectTransform* screen =
        UIFactory::Rect(canvasNode, "monitor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {160, 90});
    auto* picture = screen->node()->AddComponent<RawImage>();
    picture->texture = 77;
    picture->uvRect = Rect(0, 1, 1, -1);
    UIServer::Get().BuildOverlay(list);
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_EQ(list.commands[2].texture, 77u);
    const Vertex2D& corner =
        list.vertices[list.indices[list.commands[2].firstIndex]];  // bottom-left
    EXPECT_FLOAT_EQ(corner.v, 0);
    screen->node()->SetActive(false);

    // A group's alpha multiplies in; an invisible branch draws nothing at all.
    panel->node()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    UIServer::Get().BuildOverlay(list);
    EXPECT_EQ(list.vertices[list.indices[0]].a, 128);
    label->node()->SetActive(false);
    UIServer::Get().BuildOverlay(list);
    EXPECT_EQ(list.commands.size(), 1u);
    panel->node()->GetComponent<CanvasGroup>()->alpha = 0;
    UIServer::Get().BuildOverlay(list);
    EXPECT_TRUE(list.commands.empty());
}

TEST_F(OverlayTest, AGrowingGlyphAtlasIsSentAgainAsANewTexture) {
    RenderServer server(std::make_unique<NullBackend>());
    Text* label = UIFactory::Label(canvasNode, "label", "甲", 200, Color::white());
    DrawList2D list;
    UIServer::Get().BuildOverlay(list);
    ASSERT_EQ(list.commands.size(), 1u);
    const std::uint32_t first = list.commands[0].texture;
    const int height = UIServer::Get().Atlas()->Height();

    std::string many;
    for (char32_t cp = 0x5000; cp < 0x5000 + 300; ++cp) Utf8::Append(many, cp);
    label->SetText(many);
    UIServer::Get().BuildOverlay(list);
    EXPECT_GT(UIServer::Get().Atlas()->Height(), height);
    ASSERT_EQ(list.commands.size(), 1u);  // every glyph of the frame points at the new page
    EXPECT_NE(list.commands[0].texture, first);
    EXPECT_NE(list.commands[0].texture, 0u);
}

namespace {
// Remembers the textures made on it, so a test sees which server an id came from.
struct TextureLedger : NullBackend {
    explicit TextureLedger(std::vector<RenderId>& made) : made(made) {}
    void CreateTexture(RenderId id, int, int, const std::uint8_t*) override { made.push_back(id); }
    std::vector<RenderId>& made;
};
}  // namespace

TEST_F(OverlayTest, TexturesMadeOnAServerThatIsGoneAreMadeAgainOnTheNextOne) {
    RectTransform* icon = UIFactory::Rect(canvasNode, "icon", {0, 0}, {0, 0}, {50, 50}, {64, 64});
    UIFactory::AddImage(icon->node(), Color::white())
        ->SetSprite(Sprite::Disc("OverlayTestDot", 16, Color::white()));
    UIFactory::Label(canvasNode, "label", "甲", 32, Color::white());
    DrawList2D list;
    // The second server sits where the first one was, as a benchmark's or test's stack reuses it.
    std::optional<RenderServer> server;
    for (int round = 0; round < 2; ++round) {
        std::vector<RenderId> made;
        server.emplace(std::make_unique<TextureLedger>(made));
        if (round == 1) server->CreateTexture(4, 4, nullptr);  // the ids of the two servers differ
        UIServer::Get().BuildOverlay(list);
        ASSERT_EQ(list.commands.size(), 2u) << "round " << round;
        for (const DrawCommand2D& c : list.commands)
            EXPECT_NE(std::find(made.begin(), made.end(), c.texture), made.end())
                << "round " << round << ": texture " << c.texture << " is not the server's";
        server.reset();
    }
}

TEST_F(OverlayTest, ANestedCanvasIsALayerOfItsOwnDrawnOnceInItsOrder) {
    Node* layer = Node::Create("PopupLayer", canvasNode);
    layer->AddComponent<Canvas>()->sortingOrder = 5;
    RectTransform* popup =
        UIFactory::Rect(layer, "popup", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    UIFactory::AddImage(popup->node(), Color(0, 1, 0, 1));
    RectTransform* late =
        UIFactory::Rect(canvasNode, "late", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
    UIFactory::AddImage(late->node(), Color(0, 0, 1, 1));

    DrawList2D list;
    UIServer::Get().BuildOverlay(list);
    ASSERT_EQ(list.indices.size(), 12u);               // each image once
    EXPECT_EQ(list.vertices[list.indices[0]].b, 255);  // the base canvas first
    EXPECT_EQ(list.vertices[list.indices[6]].g, 255);  // the layer over it
    EXPECT_EQ(EventSystem::Raycast({960, 540}), popup->node());
    EXPECT_EQ(EventSystem::Raycast({960 + 120, 540}), late->node());
}
