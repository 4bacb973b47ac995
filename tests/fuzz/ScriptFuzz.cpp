// Any bytes as an input script: parsed, and applied when it parses, never a crash.
#include <cstdint>
#include <string>

#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputScript script;
    std::string error;
    if (script.Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.jsonl", error))
        for (float t = 0; t < 4 && script.Apply(t); t += 1) {}
    return 0;
}
