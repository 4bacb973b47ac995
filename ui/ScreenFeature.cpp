#include "ui/ScreenFeature.h"

#include "engine/render/Material.h"
#include "engine/render/RenderServer.h"

namespace {
struct PassInfo {
    const char* material;
    const char* shader;
};
// The names the areas, the cameras and the player write their properties through.
constexpr PassInfo kPasses[3] = {
    {"DarkLight", "Screen/DarkLight"}, {"Monitor", "Screen/Monitor"}, {"Blur", "Screen/Blur"}};

engine::Material* MaterialOf(int i) {
    engine::RenderServer* rs = engine::RenderServer::Current();
    return rs ? rs->GetMaterial(rs->NamedMaterial(kPasses[i].material, kPasses[i].shader))
              : nullptr;
}
}  // namespace

void ScreenFeature::Install() {
    engine::RenderServer* rs = engine::RenderServer::Current();
    if (!rs || passes_[0]) return;
    // After the fog pass (order 0), so the darkness falls on the fogged picture.
    for (int i = 0; i < 3; ++i)
        passes_[i] =
            rs->AddScreenPass(rs->NamedMaterial(kPasses[i].material, kPasses[i].shader), i + 1);
    SetActive(active_);
}

void ScreenFeature::SetActive(bool on) {
    active_ = on;
    if (engine::RenderServer* rs = engine::RenderServer::Current())
        for (std::uint32_t p : passes_)
            if (p) rs->SetScreenPassEnabled(p, on);
}

engine::Material* ScreenFeature::Fog() const { return MaterialOf(0); }
engine::Material* ScreenFeature::Monitor() const { return MaterialOf(1); }
engine::Material* ScreenFeature::Blur() const { return MaterialOf(2); }
