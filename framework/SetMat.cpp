/*
 * Collects named material values in one shared property block and hands that block to the batch's
 * live renderers. Each setter returns the batch, so calls can be chained. End applies the values
 * and then empties the block, leaving nothing behind for the next batch.
 */
#include "framework/SetMat.h"

#include <cstdint>

#include "engine/render/MeshRenderer.h"
#include "engine/ui/Sprite.h"

engine::PropertyBlock& SetMat::mpb() {
    static engine::PropertyBlock block;
    return block;
}

SetMat& SetMat::Set(const std::string& name, float value) {
    mpb().SetFloat(name, value);
    return *this;
}

SetMat& SetMat::Set(const std::string& name, int value) {
    mpb().SetInt(name, static_cast<std::int16_t>(value));
    return *this;
}

SetMat& SetMat::Set(const std::string& name, engine::Color value) {
    mpb().SetColor(name, value);
    return *this;
}

SetMat& SetMat::Set(const std::string& name, const std::shared_ptr<engine::ui::Sprite>& sprite) {
    // A null sprite leaves any texture already in the block under that name.
    if (sprite) mpb().SetTexture(name, sprite->Texture());
    return *this;
}

SetMat& SetMat::Set(const std::string& name, Vec4 value) {
    mpb().SetVector(name, value.x, value.y, value.z, value.w);
    return *this;
}

void SetMat::End() {
    for (engine::MeshRenderer* r : list)
        if (r && r->alive()) r->SetPropertyBlock(mpb());
    mpb().Clear();
}
