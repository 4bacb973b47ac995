// Any bytes as a template: built into a scene or refused with a message, never a crash. The
// game's own templates can be included, so includes and components are reached as well.
#include <cstdint>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool once = [] {
        engine::Log::SetEcho(false);
        engine::Resources::SetRoot(WENDRY_DATA_DIR);
        return true;
    }();
    (void)once;
    std::string error;
    engine::Json j;
    if (engine::Json::Parse(std::string(reinterpret_cast<const char*>(data), size), j, error)) {
        engine::Template::Build(j, "fuzz.json", nullptr, nullptr, error);
        engine::Runtime::Step(0.02f);
    }
    engine::Runtime::Get().Reset();
    engine::Resources::TakeBroken();
    engine::Log::ClearLines();
    return 0;
}
