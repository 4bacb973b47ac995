// Any bytes as a JSON document: parsed, printed and parsed again, never a crash.
#include <cstdint>
#include <string>

#include "engine/core/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size), error;
    engine::Json j;
    if (engine::Json::Parse(text, j, error)) {
        engine::Json again;
        engine::Json::Parse(j.Dump(), again, error);
    }
    return 0;
}
