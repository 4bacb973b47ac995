/*
 * Assembles the demo room under one root node and returns handles to the parts a caller may want
 * to drive. The shell and furniture come first, then the posed figures, the lights and the two
 * cameras, and last the sky, fog and screen pass materials. The order matters in places: the
 * surveillance eye hangs from a camera mount placed with the furniture, and the flashlight from
 * the player node.
 */
#include "tools/showcase/Showcase.h"

#include "effects/FogVolme.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderServer.h"
#include "engine/render/ShapeBuilder.h"
#include "furniture/FurnitureLook.h"
#include "units/FigureLook.h"
#include "units/FigurePoser.h"

Showcase::Scene Showcase::Build(const std::vector<std::string>& identifiers) {
    Scene sc;
    engine::RenderServer* server = engine::RenderServer::Current();
    sc.root = engine::Node::Create("Showcase");
    using B = engine::ShapeBuilder;
    // A room 10 x 3 x 12, its door side at z = 0.
    B::Part(sc.root, "Floor", "Box", "Tile", {0, -0.05f, 6}, {10, 0.1f, 12});
    // Parts are centred on their position, so half the thickness is added: 3.05 less 0.05 puts the
    // underside at a height of 3, as the floor's -0.05 puts its top at 0.
    B::Part(sc.root, "Ceiling", "Box", "Concrete", {0, 3.05f, 6}, {10, 0.1f, 12});
    // Three walls only; the side at z = 0 stays open.
    B::Part(sc.root, "WallBack", "Box", "Paint", {0, 1.5f, 12}, {10, 3, 0.2f});
    B::Part(sc.root, "WallL", "Box", "Paint", {-5, 1.5f, 6}, {0.2f, 3, 12});
    B::Part(sc.root, "WallR", "Box", "Paint", {5, 1.5f, 6}, {0.2f, 3, 12});

    // The kind serves as both the node's name and the key to its look. The yaw is in degrees, and
    // the node is returned for callers that attach something to it.
    auto place = [&](const std::string& kind, engine::Vector3 pos, float yaw) {
        engine::Node* n = engine::Node::Create(kind, sc.root);
        n->SetLocalPosition(pos);
        n->SetLocalEulerAngles({0, yaw, 0});
        FurnitureLook::Build(n, kind);
        return n;
    };
    place("Bed", {-3.8f, 0, 8.5f}, 0);
    place("Bed", {-3.8f, 0, 5.0f}, 0);
    place("Wardrobe", {4.5f, 0, 10.5f}, -90);
    place("Bookshelf", {4.7f, 0, 7.5f}, -90);
    place("Table", {0.5f, 0, 8}, 0);
    place("Chair", {0.5f, 0, 7.2f}, 0);
    place("Chair", {0.5f, 0, 8.8f}, 180);
    place("Generator", {3.5f, 0, 4.0f}, -90);
    // Raised to 0.775 because it shares the spot of the table at (0.5, 0, 8); at height 0 it would
    // stand inside it.
    engine::Node* coffee = place("CoffeeMachine", {0.9f, 0.775f, 8.1f}, 180);
    (void)coffee;
    place("Door", {0, 0, 11.85f}, 180);
    place("GlassDoor", {-2.2f, 0, 11.85f}, 180);
    place("Pipe", {-4.2f, 2.1f, 2.5f}, 0);
    // Kept, because the surveillance eye is attached to this mount further down.
    engine::Node* cctvMount = place("Camera", {4.8f, 2.8f, 1.0f}, -40);
    // A study corner and the wet room's fittings, so every authored look is in the room.
    place("Bookshelf", {-4.7f, 0, 10.8f}, 90);
    place("Table", {2.2f, 0, 6.0f}, 90);
    place("Bed", {3.6f, 0, 8.6f}, 90);
    place("Chair", {1.6f, 0, 6.0f}, 90);
    place("Chair", {2.8f, 0, 6.0f}, -90);
    place("CookingBench", {2.5f, 0, 11.4f}, 180);
    place("Shower", {-4.6f, 0, 3.2f}, 90);
    place("Switch", {-1.0f, 1.3f, 11.88f}, 180);

    // Figures in a spread of poses.
    const char* poses[] = {"Move", "Attack", "Crawl", "Look", "Flee", "Jump"};
    for (std::size_t i = 0; i < identifiers.size(); ++i) {
        engine::Node* holder = engine::Node::Create(identifiers[i], sc.root);
        // Figures step 1.3 to the right and alternate between two depths, so they do not hide one
        // another. Figure 0 stands at x -1.8, z 6.2 and figure 3 at x 2.1, z 6.8. A sixth would
        // reach x 4.7, just short of the right wall.
        holder->SetLocalPosition(
            {-1.8f + 1.3f * static_cast<float>(i), 0, 6.2f + 0.6f * static_cast<float>(i % 2)});
        // Each figure turns 15 degrees further than the one before: 180, 195, 210, 225.
        holder->SetLocalEulerAngles({0, 180 + 15.0f * static_cast<float>(i), 0});
        engine::Node* fig = FigureLook::Build(holder, identifiers[i]);
        // The look must bring a FigurePoser on the node it returns. Hold and Apply get the same
        // pose name, and the six names repeat from the seventh figure on.
        fig->GetComponent<FigurePoser>()->Hold(poses[i % 6]);
        FigurePoser::Apply(fig, poses[i % 6], 0.25f);
        sc.figures.push_back(fig);
    }

    // Light: a weak moon through nowhere, two bare bulbs, and the player's flashlight.
    engine::Node* moon = engine::Node::Create("MainLight", sc.root);
    moon->SetLocalEulerAngles({55, 30, 0});
    engine::Light* ml = moon->AddComponent<engine::Light>();
    ml->SetType(engine::LightType::Directional);
    ml->SetColor({0.55f, 0.6f, 0.8f, 1});
    ml->SetIntensity(0.25f);
    // Bulb 0 hangs at x -2, z 4.5 with a green tint, bulb 1 at x 2, z 8.5 with a warm one. Each
    // light sits on its bulb's node and so shares its position.
    for (int i = 0; i < 2; ++i) {
        engine::Node* bulb = B::Part(sc.root, "Bulb" + std::to_string(i), "Sphere", "LedGreen",
                                     {-2.0f + 4.0f * i, 2.8f, 4.5f + 4 * i}, {0.08f, 0.08f, 0.08f});
        engine::Light* l = bulb->AddComponent<engine::Light>();
        l->SetColor(i ? engine::Color{1.0f, 0.75f, 0.45f, 1} : engine::Color{0.6f, 1.0f, 0.7f, 1});
        l->SetIntensity(1.5f);
        l->SetRange(7);
    }
    engine::Node* censer = engine::Node::Create("Censer", sc.root);
    // Over the same table as the coffee machine, at nearly the same height.
    censer->SetLocalPosition({0.1f, 0.8f, 8.3f});
    censer->AddComponent<engine::ParticleSystem>("Censer");

    sc.player = engine::Node::Create("PlayerCamera", sc.root);
    sc.player->SetLocalPosition({0.3f, 1.6f, 1.5f});
    sc.player->SetLocalEulerAngles({8, 0, 0});
    sc.playerCamera = sc.player->AddComponent<engine::Camera>();
    sc.playerCamera->MakeMain();
    // A child of the player node, so the beam follows wherever the camera moves or turns.
    sc.flashlight = engine::Node::Create("Flashlight", sc.player);
    sc.flashlight->SetLocalPosition({0.1f, -0.1f, 0});
    engine::Light* torch = sc.flashlight->AddComponent<engine::Light>();
    torch->SetType(engine::LightType::Spot);
    torch->SetColor({1.0f, 0.95f, 0.85f, 1});
    torch->SetIntensity(2.2f);
    torch->SetRange(14);
    torch->SetSpotAngle(50);

    // Relies on the Camera look having a node named "Head". As its child, the eye takes on the
    // mount's place and its yaw of -40 degrees.
    engine::Node* cctvEye = engine::Node::Create("Eye", cctvMount->FindDeep("Head"));
    cctvEye->SetLocalPosition({0, 0, 0.2f});
    sc.surveillance = cctvEye->AddComponent<engine::Camera>();
    // A target of its own at 16:9, apart from the player's view.
    sc.surveillance->SetTargetSize(512, 288);
    // Without a server this block is skipped and the material ids stay 0, as Scene sets them.
    if (engine::RenderServer* s = server) {
        s->SetAmbient({0.07f, 0.07f, 0.08f, 1});
        sc.skyMaterial = s->NamedMaterial("Skybox", "Skybox");
        s->SetSkybox(sc.skyMaterial);
        FogVolme* fog = sc.root->AddComponent<FogVolme>();
        fog->intensity = 0.35f;
        fog->fogColor = {0.05f, 0.06f, 0.08f, 1};
        fog->distance = 12;
        // Comes after the fog's fields are set and before its material is looked up by name; keep
        // new fog settings above this call.
        FogVolme::ApplyToPass();
        sc.fogMaterial = s->FindMaterial(FogVolme::kPassMaterial);
        sc.darkLightMaterial = s->ScreenPassMaterial("DarkLight", "Screen/DarkLight", 1);
        sc.monitorMaterial = s->ScreenPassMaterial("Monitor", "Screen/Monitor", 2);
        // These settings belong to the monitor material alone; the other pass materials are left
        // as the server returns them.
        s->GetMaterial(sc.monitorMaterial)->SetFloat("_NoiseIntensity", 0.05f);
        s->GetMaterial(sc.monitorMaterial)->SetFloat("_UseBar", 1);
        sc.blurMaterial = s->ScreenPassMaterial("Blur", "Screen/Blur", 3);
    }
    return sc;
}
