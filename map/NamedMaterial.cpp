/*
 * Reads and writes float properties of shared materials, looking each one up by material and
 * shader name through the current render server on every call, so no pointer is kept between
 * calls.
 */
#include "map/NamedMaterial.h"

#include "engine/render/Material.h"
#include "engine/render/RenderServer.h"

namespace {
engine::Material* Find(const std::string& material, const std::string& shader) {
    engine::RenderServer* rs = engine::RenderServer::Current();
    return rs ? rs->GetMaterial(rs->NamedMaterial(material, shader)) : nullptr;
}
}  // namespace

void NamedMaterial::SetFloat(const std::string& material, const std::string& shader,
                             const std::string& property, float value) {
    if (engine::Material* m = Find(material, shader)) m->SetFloat(property, value);
}

float NamedMaterial::GetFloat(const std::string& material, const std::string& shader,
                              const std::string& property) {
    engine::Material* m = Find(material, shader);
    // A 0 may also mean that there was no renderer or material.
    return m ? m->GetFloat(property) : 0;
}
