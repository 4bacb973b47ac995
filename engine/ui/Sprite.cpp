/*
 * Makes sprites from PNG data or by drawing a disc, in both cases as four bytes per pixel. LoadPng
 * only reads the file and hands over to DecodePng, which runs its checks from cheapest to dearest:
 * signature, file size, chunk lengths, header dimensions, then the full decode. Each failure fills
 * the error text and returns null, so no partly decoded sprite gets out.
 */
#include "engine/ui/Sprite.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "engine/math/Mathf.h"

namespace engine::ui {

namespace {
std::uint8_t Byte(float v) {
    // Clamping first keeps the cast in range: 1.2 becomes 255 and -0.1 becomes 0.
    return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f));
}
}  // namespace

Sprite::Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), rgba_(std::move(rgba)) {}

std::shared_ptr<Sprite> Sprite::LoadPng(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The stream buffer iterators don't set the stream's own state, so the test still tells
    // whether the open failed; the empty check covers the rest.
    if (!in || bytes.empty()) {
        error = "cannot read image \"" + path + "\": no such file or an empty one";
        return nullptr;
    }
    return DecodePng(path, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                     error);
}

std::shared_ptr<Sprite> Sprite::DecodePng(const std::string& name, const std::uint8_t* bytes,
                                          std::size_t size, std::string& error) {
    // Only PNG reaches the decoder: its readers of other formats fail on truncated files.
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size test must come first, or comparing the signature could read past a short buffer.
    if (size < sizeof kSignature || !std::equal(kSignature, kSignature + 8, bytes)) {
        error = "cannot read image \"" + name + "\": not a PNG picture";
        return nullptr;
    }
    // The decoder inflates the whole file however much it unpacks to; a cap on the file caps that.
    if (size > kMaxFileBytes) {
        error = "image \"" + name + "\" is " + std::to_string(size) +
                " bytes; a picture file may be at most " + std::to_string(kMaxFileBytes) + " bytes";
        return nullptr;
    }
    // The decoder reserves what a chunk claims before reading it: every claim must fit the file.
    for (std::size_t at = 8; at + 12 <= size;) {
        // Chunk lengths are big-endian and count the data alone; the other 12 bytes are length,
        // type and checksum. A 13-byte header chunk at offset 8 puts the next one at 8 + 12 + 13 =
        // 33.
        const std::size_t length = std::size_t(bytes[at]) << 24 | std::size_t(bytes[at + 1]) << 16 |
                                   std::size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        // The loop condition guarantees at + 12 <= size, so this subtraction can't wrap. Comparing
        // this way also avoids overflow from adding a huge length to the offset.
        if (length > size - at - 12) {
            error = "cannot read image \"" + name + "\": a chunk runs past the end of the file";
            return nullptr;
        }
        if (std::equal(bytes + at + 4, bytes + at + 8, "IEND")) break;
        at += 12 + length;
    }
    // The file cap checked above keeps the size well within int.
    const int len = static_cast<int>(size);
    int w = 0, h = 0, channels = 0;
    // The header is read first, so a huge picture is refused before its pixels are allocated.
    if (!stbi_info_from_memory(bytes, len, &w, &h, &channels)) {
        error = "cannot read image \"" + name + "\": " + stbi_failure_reason();
        return nullptr;
    }
    if (w > kMaxSide || h > kMaxSide) {
        error = "image \"" + name + "\" is " + std::to_string(w) + "x" + std::to_string(h) +
                "; a picture may be at most " + std::to_string(kMaxSide) + " pixels a side";
        return nullptr;
    }
    // The final 4 asks for RGBA whatever the file holds, which is why the copy below uses four
    // bytes per pixel and not `channels`.
    stbi_uc* data = stbi_load_from_memory(bytes, len, &w, &h, &channels, 4);
    if (!data) {
        error = "cannot read image \"" + name + "\": " + stbi_failure_reason();
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(data, data + std::size_t(w) * h * 4);
    stbi_image_free(data);
    return std::make_shared<Sprite>(name, w, h, std::move(rgba));
}

std::shared_ptr<Sprite> Sprite::Disc(const std::string& name, int diameter, Color color) {
    std::vector<std::uint8_t> rgba(std::size_t(diameter) * diameter * 4);
    const float r = diameter * 0.5f;
    for (int y = 0; y < diameter; ++y) {
        for (int x = 0; x < diameter; ++x) {
            // Distance is measured from the pixel's centre. With diameter 4, r is 2: pixel (1, 0)
            // lies 1.58 from the middle and gets 0.42 of the alpha, while corner (0, 0) lies 2.12
            // away and gets none.
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            std::uint8_t* px = &rgba[(std::size_t(y) * diameter + x) * 4];
            px[0] = Byte(color.r);
            px[1] = Byte(color.g);
            px[2] = Byte(color.b);
            px[3] = Byte(color.a * Mathf::Clamp01(r - d));
        }
    }
    return std::make_shared<Sprite>(name, diameter, diameter, std::move(rgba));
}

RenderId Sprite::Texture() { return texture_.Ensure(width_, height_, rgba_.data()); }

}  // namespace engine::ui
