/*
 * Renders a portrait icon and a radar halo icon for a student template and writes them as PNG
 * files. Roster reads the templates and collects what Make needs: the look, its variant and the
 * two icon names. Make builds a lit stage, poses the figure and shoots it, then uses the same
 * stage and camera for the halo from above. A shot is kShot pixels square, averaged down by Shrink
 * and saved by WritePng; an empty pixel buffer stands for a failed shot. A current render server
 * has to exist before Make is called.
 */
#include "tools/icons/IconMaker.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Json.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderServer.h"
#include "engine/render/ShapeBuilder.h"
#include "units/FigureLook.h"
#include "units/FigurePoser.h"
#include "units/UnitData_SO.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

const char* const kFolders[] = {"Student", "StudentNormal"};

// Gives the first component of that type, or null. The pointer leads into `tmpl` and is good only
// while `tmpl` lives.
const engine::Json* ComponentOf(const engine::Json& tmpl, const std::string& type) {
    if (const engine::Json* comps = tmpl.find("components"))
        for (const engine::Json& c : comps->items())
            if (const engine::Json* t = c.find("type"); t && t->isString() && t->asString() == type)
                return &c;
    return nullptr;
}

// A few frames at a fixed step, so the picture is the same on every machine.
std::vector<unsigned char> Shoot(std::string& error) {
    for (int i = 0; i < 3; ++i) engine::Runtime::Step(1.0f / 60);
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    // Make passes kShot on to Shrink, which does not check the buffer's size, so a frame of other
    // dimensions is refused here.
    if (!engine::RenderServer::Current()->ReadFrame(w, h, rgba) || w != IconMaker::kShot ||
        h != IconMaker::kShot) {
        error = "the frame could not be read back at " + std::to_string(IconMaker::kShot) + " x " +
                std::to_string(IconMaker::kShot);
        rgba.clear();
    }
    return rgba;
}

bool WritePng(const std::string& dataDir, const std::string& sprite,
              const std::vector<unsigned char>& rgba, int size, std::string& error) {
    const std::filesystem::path file = std::filesystem::path(dataDir) / "Image" / (sprite + ".png");
    std::error_code ec;
    // A failure here is not reported on its own; the write below then fails and names the file.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (!stbi_write_png(file.string().c_str(), size, size, 4, rgba.data(), size * 4)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

// The halo glows over black: its brightness becomes its opacity, so the radar shows a ring.
void KeyOutBlack(std::vector<unsigned char>& rgba) {
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const int peak = std::max({rgba[i], rgba[i + 1], rgba[i + 2]});
        // A peak of 100 gives opacity 150, and 170 or more is fully opaque.
        rgba[i + 3] = static_cast<unsigned char>(std::min(255, peak * 3 / 2));
        // Scales the colour up to full brightness, as the dimness now sits in the opacity: (100,
        // 50, 0) becomes (255, 127, 0). Black pixels are left alone, which avoids a division by
        // zero.
        if (peak > 0)
            for (int c = 0; c < 3; ++c)
                rgba[i + c] = static_cast<unsigned char>(rgba[i + c] * 255 / peak);
    }
}

void AddLight(engine::Node* stage, const char* name, engine::Vector3 pos, engine::Vector3 euler,
              engine::Color colour, float intensity) {
    engine::Node* n = engine::Node::Create(name, stage);
    n->SetLocalPosition(pos);
    n->SetLocalEulerAngles(euler);
    engine::Light* l = n->AddComponent<engine::Light>();
    l->SetType(engine::LightType::Spot);
    l->SetColor(colour);
    l->SetIntensity(intensity);
    l->SetRange(8);
    l->SetSpotAngle(60);
}

}  // namespace

// Appends to `out` and stops at the first bad template, leaving the entries gathered so far.
bool IconMaker::Roster(std::vector<Entry>& out, std::string& error) {
    for (const char* folder : kFolders)
        for (const std::string& path : engine::Resources::List(folder)) {
            engine::Json tmpl;
            if (!engine::Resources::LoadJson(path, tmpl, error)) return false;
            const engine::Json* look = ComponentOf(tmpl, "StudentLook");
            const engine::Json* ctrl = ComponentOf(tmpl, "StudentController");
            const engine::Json* attr = ctrl ? ctrl->find("attribute") : nullptr;
            if (!look || !look->find("look") || !attr || !attr->isString()) {
                error =
                    path +
                    ": needs a StudentLook with a look and a StudentController with an attribute";
                return false;
            }
            // The icon names come from the definition, not the template. Both have to be filled,
            // as Make writes a file for each.
            auto data = engine::Resources::LoadAsset<UnitData_SO>(attr->asString());
            if (!data || data->customIcon.empty() || data->haloIcon.empty()) {
                error = path + ": its definition " + attr->asString() + " names no icons";
                return false;
            }
            const engine::Json* normal = look->find("normal");
            out.push_back({path, look->find("look")->asString(), normal && normal->asBool(),
                           data->customIcon, data->haloIcon});
        }
    return true;
}

// Each output pixel is the mean of factor x factor input pixels, channel by channel, alpha
// included: at factor 4 that is 16 samples. `size` has to be a multiple of `factor`, or the
// remainder at the right and bottom is left out.
std::vector<unsigned char> IconMaker::Shrink(const std::vector<unsigned char>& rgba, int size,
                                             int factor) {
    const int out = size / factor;
    std::vector<unsigned char> small(static_cast<size_t>(out) * out * 4);
    for (int y = 0; y < out; ++y)
        for (int x = 0; x < out; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        sum += rgba[((y * factor + dy) * size + x * factor + dx) * 4 + c];
                small[(y * out + x) * 4 + c] = static_cast<unsigned char>(sum / (factor * factor));
            }
    return small;
}

bool IconMaker::Make(const Entry& e, const std::string& dataDir, std::string& error) {
    const FigureLook::Style style = FigureLook::StyleFor(e.look);
    engine::Node* stage = engine::Node::Create("IconStage");
    engine::Node* figure =
        FigureLook::Build(engine::Node::Create("Student", stage), e.look, e.normal);
    figure->GetComponent<FigurePoser>()->Hold("Grand");
    // Step 1. Portrait: a key light from the front left, a cold rim from behind, a backdrop in her
    // colours (pale for the normal look, nearly black for the terror one).
    const float face = FigureLook::kFaceHeight * style.height;
    AddLight(stage, "Key", {-0.8f, face + 0.5f, 1.4f}, {20, 150, 0}, {1, 0.92f, 0.85f, 1}, 2.2f);
    AddLight(stage, "Rim", {0.6f, face + 0.6f, -1.0f}, {25, -30, 0}, {0.55f, 0.65f, 1, 1}, 1.6f);
    const engine::Color back = e.normal
                                   ? engine::Color::Lerp(style.accent, {0.9f, 0.9f, 0.9f, 1}, 0.55f)
                                   : engine::Color::Lerp(style.eyes, {0, 0, 0, 1}, 0.9f);
    engine::ShapeBuilder::Tinted(stage, "Backdrop", "Box",
                                 "Icon/Backdrop/" + e.look + (e.normal ? "/N" : ""), "Unlit", back,
                                 {0, face, -0.8f}, {3, 3, 0.05f});
    // The camera stands 1.5 in front of the face and looks back at it. A 22 degree view takes in
    // about 0.58 units at that distance.
    engine::Node* eye = engine::Node::Create("Eye", stage);
    eye->SetLocalPosition({0, face + 0.02f, 1.5f});
    eye->SetLocalEulerAngles({0, 180, 0});
    engine::Camera* cam = eye->AddComponent<engine::Camera>();
    cam->SetFieldOfView(22);
    cam->SetNearClipPlane(0.05f);
    cam->MakeMain();
    std::vector<unsigned char> shot = Shoot(error);
    // kShot / kCustomSize is a whole-number division, so kShot has to be a multiple of both icon
    // sizes, or Shrink returns a picture of another size than WritePng is told.
    bool ok =
        !shot.empty() && WritePng(dataDir, e.customIcon, Shrink(shot, kShot, kShot / kCustomSize),
                                  kCustomSize, error);
    // Step 2. The halo alone, seen from above, for the radar.
    engine::Node* halo = figure->FindDeep("Halo");
    if (ok && halo) {
        // Taken out of the figure first, or switching the figure off would hide the halo as well.
        // The backdrop goes too, because KeyOutBlack needs black around the halo.
        halo->SetParent(stage, true);
        figure->SetActive(false);
        stage->FindChild("Backdrop")->SetActive(false);
        eye->SetLocalPosition(halo->position() + engine::Vector3{0, 0.9f, 0});
        eye->SetLocalEulerAngles({90, 0, 0});
        shot = Shoot(error);
        if (shot.empty()) ok = false;
        if (ok) {
            KeyOutBlack(shot);
            ok = WritePng(dataDir, e.haloIcon, Shrink(shot, kShot, kShot / kHaloSize), kHaloSize,
                          error);
        }
    } else if (ok) {
        // The portrait has already been written by now and stays.
        error = "the figure has no halo";
        ok = false;
    }
    // The failures above clear `ok` instead of returning, so the stage is removed either way and
    // does not show up in the next entry's shots.
    engine::Object::Destroy(stage);
    engine::Runtime::Step(1.0f / 60);
    return ok;
}
