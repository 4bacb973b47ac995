/*
 * Turns an identifier into a look, and the look into a tree of tinted shapes hung on named pivots.
 * StyleFor takes an authored row or derives a style from hashes of the name, and Build feeds that
 * style to the face, hair, limb and accessory steps. The pivots form chains, hips to spine to head
 * and arms, so bending one carries whatever hangs below it. FigurePoser finds these pivots by
 * name, so the names and rest positions here must agree with its poses.
 */
#include "units/FigureLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShapeBuilder.h"
#include "units/FigurePoser.h"

namespace {

// Unsigned arithmetic wraps, so the same text gives the same number in every run. Changing
// anything here gives each identifier outside the roster a new look.
std::uint32_t Hash(const std::string& s) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    // Reading bytes as unsigned keeps the result the same whether or not plain char is signed,
    // which matters for non-ASCII names.
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// Hue in [0,1) to a muted colour: uniforms in a dark building should not glow.
engine::Color Hue(float h, float sat, float val) {
    // Three shifted ramps, clamped below. Hue 0 gives r = 2, g = 0, b = -2, which clamps to pure
    // red; hue 1/3 gives 0, 2, 0, which is green.
    float r = std::abs(h * 6 - 3) - 1, g = 2 - std::abs(h * 6 - 2), b = 2 - std::abs(h * 6 - 4);
    // Saturation blends the clamped channel toward white, then val scales it. With sat 0.55 and
    // val 0.4, a full channel gives 0.4 and an empty one 0.18.
    auto mix = [&](float c) { return val * (1 - sat + sat * std::min(std::max(c, 0.0f), 1.0f)); };
    return {mix(r), mix(g), mix(b), 1};
}

// Takes eight bits of the hash starting at shift and maps them to 0 to 1, both ends included. A
// hue of exactly 1 is harmless, as it gives the same red as 0.
float Unit(std::uint32_t h, int shift) { return static_cast<float>((h >> shift) & 0xFF) / 255.0f; }

// Unpacks 0xRRGGBB with full alpha: 0x3A2450 becomes about (0.23, 0.14, 0.31).
engine::Color Rgb(std::uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1};
}

using A = FigureLook::Accessory;
// Rows of the table below are filled by position, so the field order is part of the data: swapping
// two of the five colours here would compile and recolour every row.
struct Authored {
    const char* identifier;
    float height, build;
    int hair;
    bool skirt;
    std::uint32_t uniform, accent, hairColour, skin, eyes;
    A accessory;
};

// The roster's own looks: each should read at a glance on a dim camera picture.
const Authored kRoster[] = {
    {"Velquin", 0.93f, 0.9f, 3, true, 0x3A2450, 0x3FD0D8, 0x9A4C9E, 0xE8CDB8, 0x40F0FF,
     A::Headphones},
    {"Pellard", 0.9f, 0.88f, 0, false, 0x3E4A36, 0xD07A2A, 0x6E7A5E, 0xD8BFA6, 0xB8FF40,
     A::Glasses},
    {"Orsine", 1.0f, 1.05f, 2, true, 0x8A7458, 0xB83A2E, 0x5A3A22, 0xE6C6A8, 0xFF9040, A::Apron},
    {"Brackle", 1.02f, 1.1f, 0, false, 0x22304E, 0xE0C02A, 0x141414, 0xCFA98A, 0xFFE040, A::Cap},
    {"Vetch", 1.0f, 0.95f, 1, true, 0x5A1E28, 0xD8B04A, 0xC8A860, 0xEBD2BC, 0xFFD870, A::Glasses},
    {"Quillet", 0.95f, 0.88f, 1, true, 0x1E2A4E, 0xE8E8F0, 0x1C2450, 0xEAD6C6, 0x90B0FF, A::Ribbon},
    {"Tavrin", 1.08f, 1.12f, 1, false, 0x5A5A62, 0xD88AA8, 0x6A1A20, 0xD9B8A0, 0xFF4060, A::None},
    {"Cressel", 0.97f, 0.86f, 1, true, 0x4A5462, 0xA8B0B8, 0xB8B8C0, 0xE4DCD8, 0xC8D8FF, A::None},
    {"Lindow", 0.92f, 0.86f, 3, true, 0x141418, 0xC02030, 0x0C0C10, 0xE8D8D0, 0xFF2030, A::Ribbon},
    {"Brannock", 1.04f, 0.95f, 3, true, 0x8A2E3A, 0xF0F0F0, 0xE09A4A, 0xEED0B8, 0xFF80C0,
     A::Headband},
    {"Pirrel", 0.98f, 0.95f, 0, false, 0x4E5232, 0xE07A20, 0x5A3A1E, 0xD6B496, 0x80FF90,
     A::Headphones},
    {"Durnel", 0.9f, 1.12f, 2, true, 0x8A5A6A, 0xF0E0C0, 0xA07A50, 0xF0D8C4, 0xFFB0D0, A::Ribbon},
    {"Osmeth", 0.96f, 1.05f, 0, false, 0x7A4A26, 0x5AA040, 0x7A3A1A, 0xDDB898, 0xFFA030, A::None},
    {"Garnith", 1.1f, 1.08f, 0, false, 0x24488A, 0xF0F0F0, 0x101010, 0xC89A78, 0x60C0FF,
     A::Headband},
    {"Lumbrel", 1.03f, 0.9f, 1, true, 0x6A8AA8, 0x50E0F0, 0xD8E8F8, 0xE8E4EC, 0xA0F8FF, A::None},
    {"Pexley", 0.99f, 0.92f, 2, true, 0x1E4A4A, 0xF0E040, 0x5A6030, 0xD8C0A8, 0xF0FF40, A::Glasses},
    {"Corvane", 1.07f, 1.0f, 1, false, 0x2A2A30, 0xB01830, 0x08080A, 0xDCC4B4, 0xFF3040, A::Cap},
    {"Ilvane", 1.0f, 0.88f, 1, true, 0x3A2A4E, 0xC8C8D8, 0x9A90B8, 0xE8DCE0, 0xD0A0FF, A::Glasses},
    {"Merrow", 0.97f, 0.95f, 0, false, 0x1E4A6A, 0xE8F0F0, 0x2A8A8A, 0xDCCAC0, 0x40FFE0,
     A::Headband},
    {"Noctelle", 1.12f, 1.0f, 1, true, 0x100C16, 0x5A1A8A, 0x1A0A24, 0xD8CCD8, 0xC040FF, A::Horns},
};

// Tinted shapes whose materials are the figure's own.
struct Parts {
    // Put before each material name, so a tint given to one identifier does not land on a material
    // of another.
    std::string key;
    engine::Node* operator()(engine::Node* p, const std::string& name, const std::string& mesh,
                             const std::string& mat, engine::Color c, engine::Vector3 pos,
                             engine::Vector3 scale, engine::Vector3 euler = engine::Vector3::zero(),
                             const char* shader = "Standard") const {
        return engine::ShapeBuilder::Tinted(p, name, mesh, key + mat, shader, c, pos, scale, euler);
    }
};

// Dark sockets with a small glowing point in each: the face reads as wrong in the dark.
void AddTerrorFace(engine::Node* head, const Parts& part, const FigureLook::Style& s) {
    // Runs for -1 and +1 only, mirroring the part across x; negative x is the left side.
    for (int side = -1; side <= 1; side += 2) {
        const std::string lr = side < 0 ? "L" : "R";
        part(head, "Socket" + lr, "Sphere", "Socket", {0.03f, 0.01f, 0.01f, 1},
             {side * 0.045f, 0.16f, 0.092f}, {0.05f, 0.038f, 0.03f});
        // Set farther forward than the socket so the point is not buried in it, and drawn Unlit
        // where the other face parts use the default shader.
        part(head, "Eye" + lr, "Sphere", "Eyes", s.eyes, {side * 0.045f, 0.16f, 0.104f},
             {0.014f, 0.014f, 0.01f}, {}, "Unlit");
    }
    // FigurePoser finds this node by the name Mouth and sets its height to 0.012 times the pose's
    // opening, so name and height are shared with it.
    part(head, "Mouth", "Sphere", "Mouth", {0.08f, 0.0f, 0.0f, 1}, {0, 0.085f, 0.095f},
         {0.05f, 0.012f, 0.025f});
}

// White eyes with an iris of her colour and a small mouth: a schoolgirl, not a ghost.
void AddPlainFace(engine::Node* head, const Parts& part, const FigureLook::Style& s) {
    for (int side = -1; side <= 1; side += 2) {
        const std::string lr = side < 0 ? "L" : "R";
        part(head, "White" + lr, "Sphere", "EyeWhite", {0.92f, 0.92f, 0.9f, 1},
             {side * 0.045f, 0.16f, 0.094f}, {0.04f, 0.03f, 0.02f});
        // The iris is mixed half and half with a dark brown to take the glare out of the eye
        // colour: a green of 0.94 drops to (0.94 + 0.08) / 2 = 0.51.
        part(head, "Eye" + lr, "Sphere", "Eyes",
             engine::Color::Lerp(s.eyes, {0.1f, 0.08f, 0.06f, 1}, 0.5f),
             {side * 0.045f, 0.158f, 0.103f}, {0.018f, 0.02f, 0.01f});
    }
    part(head, "Mouth", "Sphere", "Mouth", {0.6f, 0.3f, 0.3f, 1}, {0, 0.09f, 0.096f},
         {0.03f, 0.008f, 0.015f});
}

// Pieces hung on the head follow its tilt; the apron hangs on the spine and follows the torso
// instead. The build factor w matters only to the apron, since heads are not widened by build.
void AddAccessory(engine::Node* head, engine::Node* spine, const Parts& part,
                  const FigureLook::Style& s, float w) {
    const engine::Color dark{0.08f, 0.08f, 0.09f, 1};
    switch (s.accessory) {
        case A::Glasses:
            // The cylinder is thin along its own y axis; 90 degrees about x turns that axis
            // forward, so the disc faces the viewer like a lens.
            for (int side = -1; side <= 1; side += 2)
                part(head, side < 0 ? "LensL" : "LensR", "Cylinder", "Frame", dark,
                     {side * 0.045f, 0.16f, 0.108f}, {0.05f, 0.004f, 0.045f}, {90, 0, 0});
            part(head, "Bridge", "Box", "Frame", dark, {0, 0.165f, 0.11f}, {0.04f, 0.006f, 0.006f});
            break;
        case A::Ribbon:
            // The tilt carries the sign of the side, so the two halves of the bow lean in mirror
            // image.
            for (int side = -1; side <= 1; side += 2)
                part(head, side < 0 ? "BowL" : "BowR", "Sphere", "Accent", s.accent,
                     {side * 0.05f, 0.3f, -0.04f}, {0.07f, 0.05f, 0.03f}, {0, 0, side * 25.0f});
            break;
        case A::Headband:
            part(head, "Band", "Cylinder", "Accent", s.accent, {0, 0.23f, -0.01f},
                 {0.225f, 0.025f, 0.23f});
            break;
        case A::Cap:
            part(head, "Crown", "Sphere", "Accent", s.accent, {0, 0.25f, -0.01f},
                 {0.23f, 0.12f, 0.23f});
            part(head, "Peak", "Box", "Accent", s.accent, {0, 0.23f, 0.12f}, {0.16f, 0.015f, 0.1f});
            break;
        case A::Headphones:
            part(head, "Arc", "Box", "Frame", dark, {0, 0.3f, 0}, {0.2f, 0.02f, 0.03f});
            // Turned 90 degrees about z, the flat ends of each cup face sideways, toward the ear.
            for (int side = -1; side <= 1; side += 2)
                part(head, side < 0 ? "CupL" : "CupR", "Cylinder", "Accent", s.accent,
                     {side * 0.115f, 0.15f, 0}, {0.07f, 0.03f, 0.07f}, {0, 0, 90});
            break;
        case A::Apron:
            part(spine, "Apron", "Box", "Apron", {0.85f, 0.83f, 0.78f, 1}, {0, 0.12f, 0.11f},
                 {0.26f * w, 0.42f, 0.02f});
            break;
        case A::Horns:
            for (int side = -1; side <= 1; side += 2)
                part(head, side < 0 ? "HornL" : "HornR", "Capsule", "Horn", {0.12f, 0.05f, 0.1f, 1},
                     {side * 0.07f, 0.33f, 0}, {0.03f, 0.09f, 0.03f}, {0, 0, side * -30.0f});
            break;
        case A::None: break;
    }
}

}  // namespace

// An exact, case-sensitive match in the roster wins. Any other text falls through to the derived
// style, so a misspelt roster name still yields a figure, only with a different look.
FigureLook::Style FigureLook::StyleFor(const std::string& identifier) {
    for (const Authored& a : kRoster)
        if (identifier == a.identifier)
            return {a.height,      a.build,           a.hair,      a.skirt,     Rgb(a.uniform),
                    Rgb(a.accent), Rgb(a.hairColour), Rgb(a.skin), Rgb(a.eyes), a.accessory};
    // The second hash, of the name with a suffix, supplies fresh bits for the colours, so they are
    // not tied to the height, build and hair taken from the first.
    std::uint32_t h = Hash(identifier), g = Hash(identifier + "#");
    Style s;
    // Height runs from 0.9 to 1.1 and build, from the next byte, from 0.85 to 1.15.
    s.height = 0.9f + 0.2f * Unit(h, 0);
    s.build = 0.85f + 0.3f * Unit(h, 8);
    // Bits 16 and 17 choose one of the four hair shapes.
    s.hair = static_cast<int>((h >> 16) % 4);
    // Bits 18 and 19, clear of the hair bits; three of their four values give a skirt.
    s.skirt = ((h >> 18) & 3) != 0;
    // Brightness stays between 0.25 and 0.55, keeping uniforms dark.
    s.uniform = Hue(Unit(g, 0), 0.55f, 0.25f + 0.3f * Unit(g, 8));
    s.accent = Hue(Unit(g, 16), 0.7f, 0.6f);
    static const engine::Color hairs[] = {{0.05f, 0.04f, 0.04f, 1}, {0.25f, 0.14f, 0.07f, 1},
                                          {0.55f, 0.45f, 0.3f, 1},  {0.5f, 0.5f, 0.55f, 1},
                                          {0.35f, 0.05f, 0.08f, 1}, {0.1f, 0.1f, 0.25f, 1}};
    // The modulus must equal the number of entries in the table above; a larger one would read
    // past its end.
    s.hair_colour = hairs[(g >> 24) % 6];
    float tone = Unit(h, 24);
    // One tone value moves the three channels together, from (0.85, 0.72, 0.62) at 0 to (0.60,
    // 0.47, 0.40) at 1, so the result stays a skin colour.
    s.skin = {0.85f - 0.25f * tone, 0.72f - 0.25f * tone, 0.62f - 0.22f * tone, 1};
    s.eyes = Hue(Unit(g, 4), 0.8f, 1.0f);
    return s;
}

// Code that changes a halo's glow must ask here for the name, as Build uses the same one. The
// normal look has no separate halo name.
std::string FigureLook::HaloMaterial(const std::string& identifier) { return "Halo/" + identifier; }

// The parent must not be null. Each call adds a new Figure child and removes none, so clearing an
// earlier one is up to the caller.
engine::Node* FigureLook::Build(engine::Node* parent, const std::string& identifier, bool normal) {
    const Style s = StyleFor(identifier);
    // The two looks colour the same parts differently, so they get separate names:
    // Figure/Vetch/Skin against Figure/Vetch/Normal/Skin.
    const std::string key = "Figure/" + identifier + (normal ? "/Normal/" : "/");
    const Parts part{key};
    using B = engine::ShapeBuilder;
    engine::Node* root = engine::Node::Create("Figure", parent);
    // Height is applied once, as a uniform scale on the root. Positions below it stay in unscaled
    // units, which lets one set of poses fit every height.
    root->SetLocalScale({s.height, s.height, s.height});
    const float w = s.build;

    // The 0.9 here is also the resting hip height in FigurePoser's poses; change both together or
    // the figure will jump when first posed.
    engine::Node* hips = B::Pivot(root, "Hips", {0, 0.9f, 0});
    engine::Node* spine = B::Pivot(hips, "Spine", {0, 0.05f, 0});
    part(spine, "Torso", "Capsule", "Uniform", s.uniform, {0, 0.25f, 0}, {0.34f * w, 0.27f, 0.2f});
    part(spine, "Collar", "Box", "Accent", s.accent, {0, 0.46f, 0.07f}, {0.16f, 0.05f, 0.04f},
         {-20, 0, 0});
    engine::Node* head = B::Pivot(spine, "Head", {0, 0.52f, 0});
    part(head, "Neck", "Cylinder", "Skin", s.skin, {0, 0.02f, 0}, {0.08f, 0.08f, 0.08f});
    part(head, "Skull", "Sphere", "Skin", s.skin, {0, 0.14f, 0}, {0.2f, 0.24f, 0.21f});
    if (normal)
        AddPlainFace(head, part, s);
    else
        AddTerrorFace(head, part, s);
    // Larger than the skull across but set back and up, so the face stays uncovered.
    part(head, "HairCap", "Sphere", "Hair", s.hair_colour, {0, 0.19f, -0.015f},
         {0.22f, 0.2f, 0.22f});
    // Style 0, short hair, needs nothing beyond the cap and takes the default.
    switch (s.hair) {
        case 1:
            part(head, "HairLong", "Box", "Hair", s.hair_colour, {0, 0.02f, -0.08f},
                 {0.22f, 0.36f, 0.07f});
            break;
        case 2:
            part(head, "Bun", "Sphere", "Hair", s.hair_colour, {0, 0.3f, -0.07f},
                 {0.1f, 0.1f, 0.1f});
            break;
        case 3:
            part(head, "TailL", "Capsule", "Hair", s.hair_colour, {-0.13f, 0.08f, -0.04f},
                 {0.05f, 0.12f, 0.05f}, {0, 0, 15});
            part(head, "TailR", "Capsule", "Hair", s.hair_colour, {0.13f, 0.08f, -0.04f},
                 {0.05f, 0.12f, 0.05f}, {0, 0, -15});
            break;
        default: break;
    }
    // Arms hang from the spine and legs from the hips, so a bent back carries the arms and leaves
    // the legs standing.
    for (int side = -1; side <= 1; side += 2) {
        const std::string lr = side < 0 ? "L" : "R";
        // Build widens the stance, not the limbs: at 1.1 the shoulders sit at 0.22 either side.
        // Each limb shape is centred below its pivot, so turning the pivot swings it from the
        // joint.
        engine::Node* arm = B::Pivot(spine, "Arm" + lr, {side * 0.2f * w, 0.44f, 0});
        part(arm, "Upper", "Capsule", "Uniform", s.uniform, {0, -0.14f, 0}, {0.08f, 0.15f, 0.08f});
        // A child of the arm at elbow height, so the elbow bends on top of the shoulder's turn.
        engine::Node* fore = B::Pivot(arm, "Forearm" + lr, {0, -0.28f, 0});
        part(fore, "Lower", "Capsule", "Skin", s.skin, {0, -0.12f, 0}, {0.065f, 0.13f, 0.065f});
        engine::Node* leg = B::Pivot(hips, "Leg" + lr, {side * 0.09f * w, 0, 0});
        // Under a skirt the thigh is bare and takes the skin material; with trousers it takes the
        // uniform.
        part(leg, "Thigh", "Capsule", s.skirt ? "Skin" : "Uniform", s.skirt ? s.skin : s.uniform,
             {0, -0.21f, 0}, {0.11f, 0.22f, 0.11f});
        engine::Node* knee = B::Pivot(leg, "Knee" + lr, {0, -0.42f, 0});
        part(knee, "Shin", "Capsule", "Skin", s.skin, {0, -0.2f, 0}, {0.09f, 0.21f, 0.09f});
        // Hips 0.9, less 0.42 to the knee and 0.43 more, puts the shoe's centre 0.05 above the
        // origin.
        part(knee, "Shoe", "Box", "Shoes", {0.06f, 0.05f, 0.05f, 1}, {0, -0.43f, 0.04f},
             {0.09f, 0.06f, 0.18f});
    }
    if (s.skirt)
        part(hips, "Skirt", "Cylinder", "Accent", s.accent, {0, -0.08f, 0},
             {0.36f * w, 0.22f, 0.3f});
    else
        part(hips, "Belt", "Box", "Accent", s.accent, {0, 0.0f, 0}, {0.3f * w, 0.06f, 0.2f});
    AddAccessory(head, spine, part, s, w);
    // The halo lies flat above the head, tinted toward her accent.
    engine::Node* halo = parent->FindChild("Halo");
    // An existing halo is moved, not replaced, so handles to it stay valid.
    if (halo)
        halo->SetParent(head, false);
    else
        halo = engine::Node::Create("Halo", head);
    // Position, angles and scale are set in full, so a moved halo and a new one end up alike.
    halo->SetLocalPosition({0, 0.38f, 0});
    halo->SetLocalEulerAngles({90, 0, 0});
    halo->SetLocalScale({0.32f, 0.32f, 1});
    halo->AddComponent<engine::MeshRenderer>(
        "Quad", HaloMaterial(identifier), "Halo",
        engine::Color::Lerp({1.0f, 0.85f, 0.45f, 1}, s.accent, 0.35f));
    root->AddComponent<FigurePoser>();
    return root;
}
