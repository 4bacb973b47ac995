#pragma once
// An image the UI draws: RGBA pixels kept on the CPU (hit tests and headless runs need no GPU)
// and sent to the render server the first time it is drawn.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/UITexture.h"

namespace engine::ui {

class Sprite {
public:
    Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

    // Larger pictures are refused: a UI sprite never needs more, and one would cost gigabytes.
    static constexpr int kMaxSide = 4096;
    static constexpr std::size_t kMaxFileBytes = 512 * 1024;

    // Null with `error` naming the file when it is missing, not a readable image or too large.
    static std::shared_ptr<Sprite> LoadPng(const std::string& path, std::string& error);
    // The same from bytes in memory; `name` names the picture in messages and as the sprite.
    static std::shared_ptr<Sprite> DecodePng(const std::string& name, const std::uint8_t* bytes,
                                             std::size_t size, std::string& error);
    // A filled circle with a soft one-pixel rim: stick knobs and radio marks.
    static std::shared_ptr<Sprite> Disc(const std::string& name, int diameter, Color color);

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return rgba_; }
    Rect UV() const { return Rect(0, 0, 1, 1); }
    RenderId Texture();

private:
    std::string name_;
    int width_, height_;
    std::vector<std::uint8_t> rgba_;
    UITexture texture_;
};

}  // namespace engine::ui
