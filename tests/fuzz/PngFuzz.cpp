// Any bytes as a picture: decoded or refused with a message, never a crash.
#include <cstdint>
#include <string>

#include "engine/ui/Sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    engine::ui::Sprite::DecodePng("fuzz.png", data, size, error);
    return 0;
}
